// vqusb_cp: the virtual KX460's control panel, the driver's own settings
// window. It talks to the daemon on $KX460_VDEV_SOCKET (else the runtime
// folder's kx460-vdev.sock), or on the socket given with --socket.

#include "PanelWindow.h"
#include "platform/RuntimeDir.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vqusb_cp"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Control panel of the virtual KX460"));
    parser.addHelpOption();
    const QCommandLineOption socket(QStringLiteral("socket"),
                                    QStringLiteral("The virtual KX460's socket."),
                                    QStringLiteral("path"));
    parser.addOption(socket);
    parser.process(app);

    const QString path = parser.isSet(socket)
        ? parser.value(socket)
        : QString::fromStdString(kxplatform::vdevSocketPath());
    PanelWindow window(path);
    window.show();
    return app.exec();
}

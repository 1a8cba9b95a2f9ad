/*
 * Holds the steps around program start: choosing the Qt platform, finding a scene file among the
 * arguments, and running a second instance that contacts the first and ends.
 */
#include "StartUp.h"

#include "app/FirstWindowRaiser.h"
#include "app/SceneNameChannel.h"
#include "app/SceneNameSender.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace StartUp {

// Has to run before the QGuiApplication is constructed, which is when both settings are read. A
// platform already chosen in the environment is kept.
void prepareGuiEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QString sceneArgument(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return {};
    const QString path = arguments.at(1);
    return QFileInfo(path).isFile() ? path : QString();
}

int runSecondInstance(int &argc, char **argv, qint64 firstInstanceProcessId)
{
    const bool raised =
        FirstWindowRaiser::raise(QString::fromLatin1(kWindowTitle), firstInstanceProcessId);
    QCoreApplication application(argc, argv);
    qCInfo(lcInstance) << (raised ? "asked the window manager to activate the first window"
                                  : "cannot raise the first window from here");
    SceneNameSender::Options options;
    // If the window could not be raised from here, the first instance is contacted even without a
    // path, so that it can raise itself.
    options.contactWithoutPath = !raised;
    SceneNameSender sender(options);
    // Queued, because a quit() called before exec() has started would be lost and the loop would
    // not end.
    QObject::connect(&sender, &SceneNameSender::finished, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    application.exec();
    return 0;
}

} // namespace StartUp

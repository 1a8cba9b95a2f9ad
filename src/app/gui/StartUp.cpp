/*
 * Sets up Qt before an application object exists, picks the scene file from the arguments, and
 * runs the short life of a second program start. The second start tries to raise the first window;
 * if that works it sends the path at once, otherwise it sends the activation token first and the
 * path after. The steps are chained by finished signals in a small event loop that the last one
 * ends.
 */
#include "StartUp.h"

#include "app/ActivationTokenSender.h"
#include "app/FirstWindowRaiser.h"
#include "app/SceneNameChannel.h"
#include "app/SceneNameSender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <memory>

namespace StartUp {

void prepareGuiEnvironment()
{
    // A platform the user has set explicitly wins; xcb is only the default.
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
    // A folder or a missing file gives an empty string, so callers need only test for empty.
    return QFileInfo(path).isFile() ? path : QString();
}

int runSecondInstance(int &argc, char **argv, qint64 firstInstanceProcessId)
{
    const bool raised =
        FirstWindowRaiser::raise(QString::fromLatin1(kWindowTitle), firstInstanceProcessId);
    QCoreApplication application(argc, argv);
    qCInfo(lcInstance) << (raised ? "asked the window manager to activate the first window"
                                  : "cannot raise the first window from here");
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_ptr<SceneNameSender> sender;
    auto handOverPath = [&] {
        SceneNameSender::Options options;
        options.contactWithoutPath = !raised;
        // The token's hand-over counts against the second instance's limit.
        options.overallLimitMs =
            int(std::max<qint64>(SceneNameSender::kConnectLimitMs,
                                 SceneNameSender::kOverallLimitMs - elapsed.elapsed()));
        // The senders and the lambda's captures are locals of this function; they stay valid
        // because exec() blocks until the path sender has finished.
        sender = std::make_unique<SceneNameSender>(options);
        // Queued, so that a finish signalled before exec() runs still ends the loop: quit()
        // without a running loop does nothing.
        QObject::connect(sender.get(), &SceneNameSender::finished, &application,
                         &QCoreApplication::quit, Qt::QueuedConnection);
    };
    // The first instance raises itself: first hand it the launcher's token, which
    // a Wayland compositor asks for before it gives a window the focus.
    std::unique_ptr<ActivationTokenSender> tokenSender;
    if (raised) {
        handOverPath();
    } else {
        tokenSender = std::make_unique<ActivationTokenSender>(ActivationTokenSender::Options());
        QObject::connect(tokenSender.get(), &ActivationTokenSender::finished, &application,
                         handOverPath, Qt::QueuedConnection);
    }
    application.exec();
    return 0;
}

} // namespace StartUp

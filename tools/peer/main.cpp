// kx460-peer: a sister program of the editor family. It asks for the KX460 (sets
// the family's request event), waits for the device token, holds it for a while
// and gives it back, reporting each step on a line of its own:
//   requested   the request event was set
//   granted     the token is held
//   released    the token was given back
//   timeout     the token did not come within the time limit
// Exit status: 0 after a release, 2 on a time-out, 1 on bad usage or a failure.

#include "device/ArbitrationNames.h"
#include "device/CPJEvent.h"
#include "device/CPJMutex.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kStepMs = 50;
// A holder that took the token back before this program got it never saw the
// request consumed by it as meant for later: ask again after this long.
constexpr int kRequestAgainMs = 1000;

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// SIGINT and SIGTERM are blocked and polled, so that an ending holder still
// gives the token back.
bool terminationPending()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    const timespec zero{0, 0};
    return sigtimedwait(&set, nullptr, &zero) > 0;
}

void blockTermination()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool parseSeconds(const QString &text, double &seconds)
{
    bool ok = false;
    seconds = text.toDouble(&ok);
    return ok && seconds >= 0;
}

} // namespace

int main(int argc, char *argv[])
{
    blockTermination();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kx460-peer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Asks for the KX460 like a sister program of the editor, holds it and gives it back."));
    parser.addHelpOption();
    const QCommandLineOption holdOption(
        QStringLiteral("hold"),
        QStringLiteral("Seconds to hold the device once granted (default 3)."),
        QStringLiteral("seconds"), QStringLiteral("3"));
    const QCommandLineOption waitOption(
        QStringLiteral("wait"),
        QStringLiteral("Wait until the device is granted, without a time limit."));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"), QStringLiteral("Seconds to wait for the device (default 10)."),
        QStringLiteral("seconds"), QStringLiteral("10"));
    const QCommandLineOption noRequestOption(
        QStringLiteral("no-request"),
        QStringLiteral("Do not ask the holder; only wait for the device to be free."));
    const QCommandLineOption prefixOption(
        QStringLiteral("prefix"),
        QStringLiteral("Name prefix of the family's objects (default: the family setting)."),
        QStringLiteral("prefix"));
    parser.addOptions({holdOption, waitOption, timeoutOption, noRequestOption, prefixOption});
    parser.process(application);

    double holdSeconds = 0;
    double timeoutSeconds = 0;
    if (!parseSeconds(parser.value(holdOption), holdSeconds)
        || !parseSeconds(parser.value(timeoutOption), timeoutSeconds)) {
        std::fprintf(stderr, "kx460-peer: --hold and --timeout take a number of seconds\n");
        return 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "kx460-peer: unexpected argument %s\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 1;
    }
    const std::string prefix = parser.isSet(prefixOption) ? parser.value(prefixOption).toStdString()
                                                          : ArbitrationNames::currentPrefix();
    const bool request = !parser.isSet(noRequestOption);
    const bool unlimited = parser.isSet(waitOption);

    CPJEvent requestEvent;
    CPJMutex token;
    if (!token.create(ArbitrationNames::token(prefix))
        || (request && !requestEvent.create(ArbitrationNames::requestEvent(prefix), false))) {
        std::fprintf(stderr,
                     "kx460-peer: cannot open the device token or request event for \"%s\"\n",
                     prefix.c_str());
        return 1;
    }

    QElapsedTimer waited;
    waited.start();
    qint64 lastRequest = 0;
    if (request) {
        requestEvent.set();
        say("requested");
    }
    for (;;) {
        if (token.wait(kStepMs) == 0)
            break;
        if (terminationPending())
            return 1;
        if (!unlimited && waited.elapsed() >= qint64(timeoutSeconds * 1000)) {
            say("timeout");
            return 2;
        }
        if (request && waited.elapsed() - lastRequest >= kRequestAgainMs) {
            lastRequest = waited.elapsed();
            requestEvent.set();
        }
    }
    say("granted");

    QElapsedTimer held;
    held.start();
    while (held.elapsed() < qint64(holdSeconds * 1000) && !terminationPending()) {
        const timespec step{0, kStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
    token.release();
    say("released");
    return 0;
}

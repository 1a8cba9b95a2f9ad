// kx460-bench-soak-editor: the real editor for a number of minutes (default
// 30) on a private Xvfb display against a private kx460-vdev, under every
// load and fault at once: 8 test signals, 16 phone pages, 8 OSC clients at
// their rate limit, a scene recall every 5 s, unplug/plug every 20 s and a
// sister program taking the device every 30 s. Prints the editor's and the
// daemon's memory, descriptors and threads every minute, then the
// write-to-echo times, the errors and whether the device kept every
// confirmed write. Prints figures; never fails a build.
//
//   kx460-bench-soak-editor [--minutes N] [--osc-rate R] [--token T]
//                           [--log FILE] [--screenshot FILE.png]
// `--minutes 1` is the quick smoke run.

#include "RemoteLogin.h"
#include "SoakRun.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the editor under load and faults against the virtual device and prints figures."));
    parser.addHelpOption();
    const QCommandLineOption minutes(QStringLiteral("minutes"),
                                     QStringLiteral("Length of the run (1..600, default 30)."),
                                     QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption oscRate(
        QStringLiteral("osc-rate"),
        QStringLiteral("Messages a second per OSC client (default 200, the service's limit)."),
        QStringLiteral("R"), QStringLiteral("200"));
    const QCommandLineOption token(
        QStringLiteral("token"),
        QStringLiteral("Pairing token the clients present (default: KX460_SOAK_TOKEN or none)."),
        QStringLiteral("T"), qEnvironmentVariable("KX460_SOAK_TOKEN"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Keep the editor's output in FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Take the screen at the end into FILE."),
                                        QStringLiteral("FILE"));
    parser.addOptions({minutes, oscRate, token, log, screenshot});
    parser.process(app);

    SoakRun::Options options;
    bool ok = false;
    options.minutes = parser.value(minutes).toInt(&ok);
    if (!ok || options.minutes < 1 || options.minutes > 600) {
        std::fprintf(stderr, "kx460-bench-soak-editor: --minutes takes 1..600\n");
        return 1;
    }
    options.oscRate = parser.value(oscRate).toDouble(&ok);
    if (!ok || options.oscRate <= 0 || options.oscRate > 100000) {
        std::fprintf(stderr, "kx460-bench-soak-editor: --osc-rate takes a positive number\n");
        return 1;
    }
    options.editorLog = parser.value(log);
    options.screenshot = parser.value(screenshot);
    RemoteLogin::setToken(parser.value(token));
    return SoakRun(options).run();
}

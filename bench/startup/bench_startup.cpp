// Start-up time and memory of ctrldesk-kx460, the real editor against a real
// kx460-vdev, beside its floor: a bare Qt window of the main window's size that
// draws text (kx460-bench-bare-window). The two are started in turn, run by
// run, in one sandbox (fresh XDG folders every run: a first start with no
// settings), on the display of DISPLAY (else a private Xvfb, else offscreen),
// at QT_SCALE_FACTOR 1, 1.5 and 2 (the editor's zoom follows the screen's
// scale on a first start: 100, 150 and 200 %). Both print the start-up trace
// (KX460_STARTUP_TRACE, src/app/gui/StartupTrace.h); figures are measured from
// the moment this program launches them, on the monotonic clock all share:
//   first frame         the window's first frame handed to the window system
//   first notification  the first device value shown by a bound control (editor)
//   first status        the first status report of the device applied (editor)
//   memory              resident memory half a second after the first frame
// Prints medians, 90th percentiles and the ratio to the floor; never fails.
//   bench_startup [runs] [--offscreen]      (default 10 runs of each)

#include "BenchSandbox.h"
#include "ProcessStats.h"
#include "Samples.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

constexpr int kRunLimitMs = 20000;
constexpr int kMemorySettleMs = 500;

// The value has meaning only as a difference from another reading of the same clock, here the
// monotonic field of the editor's trace lines, in milliseconds.
double steadyNowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The figures of one start; a moment that was not reported stays empty.
struct RunTimes {
    std::optional<double> frame;
    std::optional<double> notification;
    std::optional<double> status;
    std::optional<double> residentMiB;
};

struct Figures {
    Samples frame;
    Samples notification;
    Samples status;
    Samples residentMiB;

    void add(const RunTimes &times)
    {
        if (times.frame)
            frame.add(*times.frame);
        if (times.notification)
            notification.add(*times.notification);
        if (times.status)
            status.add(*times.status);
        if (times.residentMiB)
            residentMiB.add(*times.residentMiB);
    }
};

// Starts `program` (the editor or the bare window) with fresh folders and
// reads its trace until every moment it reports has come.
std::optional<RunTimes> startOnce(BenchSandbox &sandbox, bool editor, const QString &scale,
                                  int index)
{
    const QString folders =
        QStringLiteral("%1-%2-%3").arg(editor ? "editor" : "bare").arg(scale).arg(index);
    QProcessEnvironment env = sandbox.environment(folders);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    QProcess process;
    const double launchedAt = steadyNowMs();
    bool started = false;
    if (editor) {
        started = sandbox.startEditor(process, env);
    } else {
        process.setProcessEnvironment(env);
        process.start(BenchSandbox::binary(QStringLiteral("kx460-bench-bare-window")), {});
        started = process.waitForStarted(5000);
    }
    if (!started) {
        sandbox.removeFolders(folders);
        return std::nullopt;
    }

    static const QRegularExpression line(QStringLiteral(
        "kx460-startup (\\S+) since-start=\\S+ since-main=\\S+ monotonic=([0-9.]+)"));
    RunTimes times;
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    const auto done = [&] {
        return times.frame && (!editor || (times.notification && times.status));
    };
    while (waited.elapsed() < kRunLimitMs && process.state() == QProcess::Running && !done()) {
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
        auto matches = line.globalMatch(QString::fromLocal8Bit(err));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const double fromLaunch = match.captured(2).toDouble() - launchedAt;
            const QString moment = match.captured(1);
            if (moment == QLatin1String("first-frame"))
                times.frame = fromLaunch;
            else if (moment == QLatin1String("first-notification"))
                times.notification = fromLaunch;
            else if (moment == QLatin1String("first-status"))
                times.status = fromLaunch;
        }
    }
    if (times.frame) {
        const double settleUntil = launchedAt + *times.frame + kMemorySettleMs;
        while (steadyNowMs() < settleUntil && process.state() == QProcess::Running)
            QThread::msleep(10);
        const double rss = ProcessStats::residentMiB(process.processId());
        if (rss > 0)
            times.residentMiB = rss;
    }
    BenchSandbox::stop(process);
    sandbox.removeFolders(folders);
    return times;
}

void printLine(const char *name, const Samples &editor, const Samples *floor, const char *unit)
{
    if (editor.empty()) {
        std::printf("  %-19s editor: never reported\n", name);
        return;
    }
    std::printf("  %-19s editor median %7.1f %s  p90 %7.1f  (%zu runs)", name, editor.median(),
                unit, editor.percentile(0.9), editor.size());
    if (floor && !floor->empty())
        std::printf("   floor %7.1f %s  p90 %7.1f   ratio %.2fx", floor->median(), unit,
                    floor->percentile(0.9), Samples::ratio(editor.median(), floor->median()));
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = BenchSandbox::countArgument(10);
    const bool offscreen = BenchSandbox::offscreenArgument();

    BenchSandbox sandbox;
    if (!sandbox.open({"ctrldesk-kx460", "kx460-vdev", "kx460-vdevctl", "libkx460mixer.so",
                       "kx460-bench-bare-window"},
                      offscreen))
        return 0;

    std::printf("start-up of ctrldesk-kx460 against kx460-vdev beside a bare 995x568 window "
                "(the floor), %d runs of each in turn, %s; from the launch:\n",
                runs, qPrintable(sandbox.displayDescription()));
    for (const QString &scale : {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")}) {
        Figures editor;
        Figures bare;
        for (int index = 0; index < runs; ++index) {
            // Alternate which goes first, so that neither always finds the
            // caches the other warmed.
            for (int turn = 0; turn < 2; ++turn) {
                const bool isEditor = (index + turn) % 2 == 0;
                const std::optional<RunTimes> times = startOnce(sandbox, isEditor, scale, index);
                if (!times)
                    std::printf("  run %d: %s does not start\n", index + 1,
                                isEditor ? "the editor" : "the bare window");
                else
                    (isEditor ? editor : bare).add(*times);
            }
        }
        std::printf("QT_SCALE_FACTOR=%s:\n", qPrintable(scale));
        printLine("first frame", editor.frame, &bare.frame, "ms");
        printLine("first notification", editor.notification, nullptr, "ms");
        printLine("first status", editor.status, nullptr, "ms");
        printLine("memory (RSS)", editor.residentMiB, &bare.residentMiB, "MiB");
    }
    return 0;
}

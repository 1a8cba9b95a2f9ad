// The editor's CPU use while nothing happens: ctrldesk-kx460 against a real
// kx460-vdev whose inputs are all silent, the mixer view shown, over a minute;
// beside it, in the same minute, the floor: a bare window of the same size
// (kx460-bench-bare-window) doing nothing. Also the daemon's share (it keeps
// streaming meter frames). CPU time is read from /proc (clock ticks).
// Prints figures; never fails.
//   kx460-bench-idle [seconds] [--offscreen]      (default 60 s)

#include "BenchSandbox.h"
#include "ProcessStats.h"
#include "Samples.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kSettleMs = 3000;

// Waits until `process` has written `text` on its error output.
bool waitForLine(QProcess &process, QByteArray &err, const QByteArray &text, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!err.contains(text) && waited.elapsed() < timeoutMs
           && process.state() == QProcess::Running) {
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
    }
    return err.contains(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int seconds = BenchSandbox::countArgument(60);
    const bool offscreen = BenchSandbox::offscreenArgument();

    BenchSandbox sandbox;
    if (!sandbox.open({"ctrldesk-kx460", "kx460-vdev", "kx460-vdevctl", "libkx460mixer.so",
                       "kx460-bench-bare-window"},
                      offscreen))
        return 0;
    for (int channel = 0; channel < 28; ++channel)
        sandbox.vdevctl(
            {QStringLiteral("signal"), QString::number(channel), QStringLiteral("off")});
    sandbox.vdevctl({QStringLiteral("signal"), QStringLiteral("daw"), QStringLiteral("off")});

    QProcess editor;
    QProcess bare;
    QByteArray editorErr;
    QByteArray bareErr;
    if (!sandbox.startEditor(editor, sandbox.environment(QStringLiteral("editor")))) {
        std::printf("the editor does not start; no figures\n");
        return 0;
    }
    bare.setProcessEnvironment(sandbox.environment(QStringLiteral("bare")));
    bare.start(BenchSandbox::binary(QStringLiteral("kx460-bench-bare-window")), {});
    bare.waitForStarted(5000);
    if (!waitForLine(editor, editorErr, "kx460-startup first-status", 20000)
        || !waitForLine(editor, editorErr, "kx460-startup first-frame", 20000)
        || !waitForLine(bare, bareErr, "kx460-startup first-frame", 20000)) {
        std::printf("the editor or the bare window shows no first frame; no figures\n");
        BenchSandbox::stop(editor);
        BenchSandbox::stop(bare);
        return 0;
    }
    QThread::msleep(kSettleMs); // plug-in loading and the first device values

    const qint64 pids[] = {editor.processId(), bare.processId(), sandbox.devicePid()};
    double before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = ProcessStats::cpuSeconds(pids[i]);
    QElapsedTimer clock;
    clock.start();
    QThread::sleep(seconds);
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    double share[3];
    for (int i = 0; i < 3; ++i)
        share[i] = 100.0 * (ProcessStats::cpuSeconds(pids[i]) - before[i]) / elapsed;
    const bool stillRunning =
        editor.state() == QProcess::Running && bare.state() == QProcess::Running;

    std::printf("idle CPU over %.0f s, every input of kx460-vdev silent, %s%s:\n", elapsed,
                qPrintable(sandbox.displayDescription()),
                stillRunning ? "" : " (a program ended during the measurement!)");
    std::printf("  editor (mixer view) %6.3f %% of a core   floor (bare window) %6.3f %%   ",
                share[0], share[1]);
    if (share[1] > 0)
        std::printf("ratio %.1fx\n", Samples::ratio(share[0], share[1]));
    else
        std::printf("ratio: the floor used no clock tick\n");
    std::printf("  kx460-vdev (streaming silent meters) %6.3f %% of a core\n", share[2]);
    std::printf("  (resolution: one clock tick, %.3f %% over this time)\n",
                100.0 / double(::sysconf(_SC_CLK_TCK)) / elapsed);
    BenchSandbox::stop(editor);
    BenchSandbox::stop(bare);
    return 0;
}

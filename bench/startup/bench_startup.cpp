// Start-up time of ctrldesk-kx460: the real editor, started again and again
// against a real kx460-vdev under a private X server (Xvfb with openbox when
// they are installed, else the offscreen platform), each run with fresh
// private XDG folders, so that every run is a first start with no settings.
// The editor prints its start-up trace (KX460_STARTUP_TRACE, see
// src/app/StartupTrace.h); the figures are measured from the moment this
// program launches the editor, on the monotonic clock both share:
//   first frame         the main window's first frame handed to the window system
//   first notification  the first device value shown by a bound control
//   first status        the first status report of the device applied
// Prints median and 90th percentile against the target; never fails.
//   bench_startup [runs] [--offscreen]      (default 15 runs)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Compared with the median of the first-frame times, not with each run or with the 90th
// percentile.
constexpr double kFirstFrameTargetMs = 300.0;
// Counted from when the editor has started; a moment not reported within it stays empty for that
// run.
constexpr int kRunLimitMs = 20000;

// The value has meaning only as a difference from another reading of the same clock, here the
// monotonic field of the editor's trace lines, in milliseconds.
double steadyNowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

QString binary(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Nearest-rank percentile: adding 0.999999 before truncation rounds the rank up. With 15 values, p
// = 0.5 gives 8.499999, so rank 8 and index 7; p = 0.9 gives 14.499999, so index 13. The vector is
// taken by value because it is sorted here. It must not be empty, since size() - 1 would wrap
// around; callers test for that first.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::max(1.0, p * double(values.size()) + 0.999999)) - 1;
    return values[std::min(rank, values.size() - 1)];
}

// Asks politely first and kills only after 3 seconds, so one call can block for about 6 seconds. A
// process that never started or has already ended returns at once, which lets the destructor call
// it without knowing how far prepare() got.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The figures of one run; a moment the editor did not report stays empty.
struct RunTimes {
    std::optional<double> frame;
    // The editor's own since-start figure, not derived from the launch time; empty when that field
    // is not a number.
    std::optional<double> frameSinceStart;
    std::optional<double> notification;
    std::optional<double> status;
};

class StartupBench
{
public:
    explicit StartupBench(bool offscreen) : m_offscreen(offscreen) {}
    ~StartupBench();

    bool prepare();
    std::optional<RunTimes> runOnce(int index);
    QString displayDescription() const
    {
        // An empty m_display is the one sign of offscreen mode. It also covers the case where Xvfb
        // was wanted but could not be started.
        return m_display.isEmpty() ? QStringLiteral("offscreen") : "Xvfb " + m_display;
    }
    // Looks at the process now, so an openbox that has ended since its start is not reported.
    bool withWindowManager() const { return m_windowManager.state() != QProcess::NotRunning; }

private:
    bool startDisplay();
    bool startDevice();
    QProcessEnvironment baseEnvironment() const;
    void removeFamilySignals(const QString &prefix) const;

    // Only the wish from the command line; m_display tells which platform is really in use.
    bool m_offscreen;
    // Declared before the processes and so destroyed after them: the folder holding the device's
    // socket goes last.
    QTemporaryDir m_sandbox;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_windowManager;
    QProcess m_vdev;
};

// Shuts down in reverse order of dependence: the device first, then the window manager, and the X
// server last because openbox is its client. The device is asked to quit through its control
// program; it is terminated only if it is still there 3 seconds later.
StartupBench::~StartupBench()
{
    if (m_vdev.state() != QProcess::NotRunning) {
        QProcess ctl;
        ctl.setProcessEnvironment(baseEnvironment());
        ctl.setStandardOutputFile(QProcess::nullDevice());
        ctl.start(binary(QStringLiteral("kx460-vdevctl")), {QStringLiteral("quit")});
        ctl.waitForFinished(3000);
        if (!m_vdev.waitForFinished(3000))
            stop(m_vdev);
    }
    stop(m_windowManager);
    stop(m_xvfb);
}

// Environment shared by the device, its control program, openbox and, with overrides from
// runOnce(), the editor. The socket path is set explicitly, so it stays the same when a run
// replaces XDG_RUNTIME_DIR. The platform part depends on m_display, so a call made before
// startDisplay() has set it yields the offscreen variant.
QProcessEnvironment StartupBench::baseEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir sandbox(m_sandbox.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sandbox.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("KX460_VDEV_SOCKET"),
               sandbox.filePath(QStringLiteral("run/kx460-vdev.sock")));
    env.insert(QStringLiteral("KX460_VDEV_AUTOSTART"), QStringLiteral("0"));
    if (m_display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
    } else {
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Otherwise a bench started from a Wayland session would pass that session's display on to
        // the editor.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    return env;
}

// Order matters: the run folder must exist before the device makes its socket there, and the
// display must be settled before baseEnvironment() is used for the device. A missing X server only
// changes the platform; a missing binary or a silent device makes it return false.
bool StartupBench::prepare()
{
    if (!m_sandbox.isValid()) {
        std::printf("startup: cannot create a temporary folder\n");
        return false;
    }
    for (const char *name : {"ctrldesk-kx460", "kx460-vdev", "kx460-vdevctl", "libkx460mixer.so"}) {
        if (!QFileInfo::exists(binary(QLatin1String(name)))) {
            std::printf("startup: %s is not built beside this program\n", name);
            return false;
        }
    }
    QDir(m_sandbox.path()).mkpath(QStringLiteral("run"));
    // A runtime folder has to be accessible to its owner alone; Qt complains about wider
    // permissions.
    QFile::setPermissions(QDir(m_sandbox.path()).filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!m_offscreen && !startDisplay())
        std::printf("startup: no private X server (Xvfb); using the offscreen platform\n");
    return startDevice();
}

// Sets m_display only once the server has reported its number, so every false return leaves the
// bench in offscreen mode.
bool StartupBench::startDisplay()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return false;
    // -displayfd: the server picks a free display and writes its number.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(5000))
        return false;
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    // The number may arrive in pieces, so only the newline shows that it is complete. The loop
    // also ends after about 10 seconds or when the server exits.
    while (!number.contains('\n') && waited.elapsed() < 10000
           && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(500);
        number += m_xvfb.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        stop(m_xvfb);
        return false;
    }
    // Output of "99" and a newline becomes ":99". It has to be set before baseEnvironment() is
    // called for openbox below.
    m_display = ':' + QString::fromLatin1(number.trimmed());
    if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        m_windowManager.setProcessEnvironment(baseEnvironment());
        m_windowManager.setStandardOutputFile(QProcess::nullDevice());
        m_windowManager.setStandardErrorFile(QProcess::nullDevice());
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The result is not checked: the bench goes on without a window manager, and the summary
        // line then leaves openbox out.
        m_windowManager.waitForStarted(5000);
        QThread::msleep(300); // let it take the screen before the first window maps
    }
    return true;
}

// A started process is not yet a listening one, so the control program is run again and again
// until it exits with 0. That keeps the device's own start-up out of the editor's figures.
bool StartupBench::startDevice()
{
    m_vdev.setProcessEnvironment(baseEnvironment());
    m_vdev.setStandardOutputFile(QProcess::nullDevice());
    m_vdev.start(binary(QStringLiteral("kx460-vdev")), {});
    if (!m_vdev.waitForStarted(5000)) {
        std::printf("startup: kx460-vdev does not start\n");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        QProcess ctl;
        ctl.setProcessEnvironment(baseEnvironment());
        ctl.start(binary(QStringLiteral("kx460-vdevctl")), {QStringLiteral("clients")});
        // waitForFinished() comes first because the exit status and code count only for a finished
        // process.
        if (ctl.waitForFinished(5000) && ctl.exitStatus() == QProcess::NormalExit
            && ctl.exitCode() == 0)
            return true;
        QThread::msleep(50);
    }
    std::printf("startup: kx460-vdev does not answer\n");
    return false;
}

// The trailing wildcard makes the pattern of run 1 match names of run 10 as well. This relies on
// runs going one after another, so that no later run has semaphores yet.
void StartupBench::removeFamilySignals(const QString &prefix) const
{
    // The arbitration's named semaphores outlive the editor (/dev/shm).
    const QDir shm(QStringLiteral("/dev/shm"));
    for (const QString &name : shm.entryList({"sem." + prefix + '*'}, QDir::Files | QDir::System))
        QFile::remove(shm.filePath(name));
}

// Returns nothing only when the editor process cannot be started. A run that timed out or whose
// editor ended early still returns its RunTimes, with the unreported moments empty, so the caller
// must test each field.
std::optional<RunTimes> StartupBench::runOnce(int index)
{
    // Fresh folders: a first start with no settings, no lock, no arbitration
    // state of an earlier run.
    const QDir run(QDir(m_sandbox.path()).filePath(QStringLiteral("run-%1").arg(index)));
    for (const char *folder : {"config", "data", "home", "cache", "runtime", "sysconfig"})
        run.mkpath(QLatin1String(folder));
    QFile::setPermissions(run.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The process id keeps two benches running at the same time apart, the index keeps the runs of
    // one bench apart.
    const QString prefix =
        QStringLiteral("bench.kx460.%1.%2").arg(QCoreApplication::applicationPid()).arg(index);

    QProcessEnvironment env = baseEnvironment();
    // Replaces the shared runtime folder from baseEnvironment(), while KX460_VDEV_SOCKET still
    // leads to the one device all runs use.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), run.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), run.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), run.filePath(QStringLiteral("sysconfig")));
    env.insert(QStringLiteral("HOME"), run.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("KX460_DEVICE_PREFIX"), prefix);
    env.insert(QStringLiteral("KX460_STARTUP_TRACE"), QStringLiteral("1"));

    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.setStandardOutputFile(QProcess::nullDevice());
    // Read before start(), so the cost of creating the process and loading the program is part of
    // every figure.
    const double launchedAt = steadyNowMs();
    editor.start(binary(QStringLiteral("ctrldesk-kx460")), {});
    if (!editor.waitForStarted(5000)) {
        removeFamilySignals(prefix);
        return std::nullopt;
    }

    // Captures the moment's name, the since-start field and the monotonic time. The second accepts
    // any text without blanks, because it need not be a number.
    static const QRegularExpression line(QStringLiteral(
        "kx460-startup (\\S+) since-start=(\\S+) since-main=\\S+ monotonic=([0-9.]+)"));
    RunTimes times;
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    // Ends as soon as all three moments are known, so a normal run does not last until the limit.
    while (waited.elapsed() < kRunLimitMs && editor.state() == QProcess::Running
           && !(times.frame && times.notification && times.status)) {
        editor.waitForReadyRead(100);
        err += editor.readAllStandardError();
        // Scans everything received so far, not just the new bytes: a line split between two reads
        // is then found once its rest has come. Moments seen in an earlier pass are simply set
        // again.
        auto matches = line.globalMatch(QString::fromLocal8Bit(err));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // With a launch at 5000.0 and a trace line saying 5240.5, the figure is 240.5 ms.
            const double fromLaunch = match.captured(3).toDouble() - launchedAt;
            const QString moment = match.captured(1);
            if (moment == QLatin1String("first-frame")) {
                times.frame = fromLaunch;
                bool ok = false;
                const double sinceStart = match.captured(2).toDouble(&ok);
                if (ok)
                    times.frameSinceStart = sinceStart;
            } else if (moment == QLatin1String("first-notification")) {
                times.notification = fromLaunch;
            } else if (moment == QLatin1String("first-status")) {
                times.status = fromLaunch;
            }
        }
    }
    // The editor must be gone before its semaphores and folders are removed, or it could still be
    // using them.
    stop(editor);
    removeFamilySignals(prefix);
    QDir(run.path()).removeRecursively();
    return times;
}

void printFigure(const char *name, const std::vector<double> &values, int runs, double target = 0)
{
    if (values.empty()) {
        std::printf("  %-20s never reported\n", name);
        return;
    }
    std::printf("  %-20s median %7.1f ms   p90 %7.1f ms   min %7.1f   max %7.1f   (%zu of %d runs)",
                name, percentile(values, 0.5), percentile(values, 0.9),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()), values.size(), runs);
    if (target > 0)
        std::printf("   target < %.0f ms: %s", target,
                    percentile(values, 0.5) < target ? "met" : "NOT met");
    std::printf("\n");
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before arguments() and applicationDirPath() are used.
    QCoreApplication application(argc, argv);
    int runs = 15;
    bool offscreen = false;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (argument == QLatin1String("--offscreen"))
            offscreen = true;
        else if (argument.toInt() > 0)
            runs = argument.toInt();
    }

    // Its destructor stops the device and the display, on the early return below as well.
    StartupBench bench(offscreen);
    if (!bench.prepare())
        return 0;

    std::vector<double> frames;
    std::vector<double> framesSinceStart;
    std::vector<double> notifications;
    std::vector<double> statuses;
    for (int index = 0; index < runs; ++index) {
        const std::optional<RunTimes> times = bench.runOnce(index);
        // The run adds no value but stays in the total, so one such run out of 15 shows up as 14
        // of 15 at best.
        if (!times) {
            std::printf("startup: run %d: the editor does not start\n", index + 1);
            continue;
        }
        // Each moment is collected on its own, so the vectors can differ in length and equal
        // positions need not belong to the same run.
        if (times->frame)
            frames.push_back(*times->frame);
        if (times->frameSinceStart)
            framesSinceStart.push_back(*times->frameSinceStart);
        if (times->notification)
            notifications.push_back(*times->notification);
        if (times->status)
            statuses.push_back(*times->status);
        // The first run is only printed separately; its time also stays in frames and counts in
        // the median.
        if (index == 0 && times->frame)
            std::printf("startup: first run (cold caches): first frame after %.1f ms\n",
                        *times->frame);
    }

    std::printf("start-up of ctrldesk-kx460 against kx460-vdev, %d runs, %s%s; from the launch:\n",
                runs, qPrintable(bench.displayDescription()),
                bench.withWindowManager() ? " with openbox" : "");
    printFigure("first frame", frames, runs, kFirstFrameTargetMs);
    printFigure("first notification", notifications, runs);
    printFigure("first status", statuses, runs);
    std::printf("  (first frame from the kernel's process start, clock-tick resolution:");
    // Can be empty although first frames were reported, when no since-start field held a number.
    if (framesSinceStart.empty())
        std::printf(" not read)\n");
    else
        std::printf(" median %.1f ms, p90 %.1f ms)\n", percentile(framesSinceStart, 0.5),
                    percentile(framesSinceStart, 0.9));
    return 0;
}

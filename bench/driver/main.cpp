// kx460-bench-driver: figures of the driver component over the real socket.
// Starts a private kx460-vdev, loads libkx460mixer.so the way the editor does,
// and prints: SetParam-to-own-Notify latency (median, 99th percentile)
// beside its floor, a ping-pong over a Unix stream socket between two
// processes (the daemon's link is one; a write and its report make one round),
// GetParam calls per second, meter frames per second delivered, and the
// daemon's CPU use while it streams meters (from /proc/<pid>/stat). Prints
// figures only; never fails a build.

#include "DeviceLinkWait.h"
#include "PingPong.h"

#include "device/DriverLoader.h"
#include "device/DriverRef.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

using namespace kxdriver;
using Clock = std::chrono::steady_clock;

namespace {

class LatencyObserver final : public IMemObserver
{
public:
    int32_t QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        // Callers get the error together with a null pointer, so *out is defined on this path too.
        return kErrNoInterface;
    }
    // The counts are constants because the object isn't heap-allocated: a Release must not delete
    // it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Notify(uint16_t, uint16_t, int32_t value, const char16_t *) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_value = value;
            // Taken here and not in waitFor, so the time the waiting thread needs to wake up stays
            // out of the latency.
            m_at = Clock::now();
        }
        m_cv.notify_all();
        return 0;
    }
    // The time the report of `value` arrived, waiting up to a second.
    bool waitFor(int32_t value, Clock::time_point *at)
    {
        std::unique_lock lock(m_mutex);
        // The predicate is tested before sleeping, so a report that came in before SetParam
        // returned is still found. On a timeout *at is left untouched.
        if (!m_cv.wait_for(lock, std::chrono::seconds(1), [&] { return m_value == value; }))
            return false;
        *at = m_at;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // Neither of the values main writes (100 and 20), so the first wait can't succeed before a
    // report has come.
    int32_t m_value = -1;
    Clock::time_point m_at;
};

class CountingMeterObserver final : public IMeterObserver
{
public:
    int32_t QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return kErrNoInterface;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Notify(const uint32_t *, int32_t) override
    {
        // Atomic because main reads the count while frames may still be arriving.
        ++frames;
        return 0;
    }
    std::atomic<int> frames{0};
};

// CPU time used so far by process `pid`, user plus system, or -1.0 if its stat file can't be read
// or is too short. Two calls are subtracted to get the use over an interval.
double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray stat = f.readAll();
    // The program name in field 2 is in parentheses and may itself hold spaces, so the split
    // starts after the last ')'. fields[0] is then field 3, which puts field 14 at fields[11] and
    // field 15 at fields[12].
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1.0;
    // utime and stime are fields 14 and 15 of proc(5), in clock ticks.
    return double(fields[11].toLongLong() + fields[12].toLongLong())
        / double(::sysconf(_SC_CLK_TCK));
}

double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    std::sort(sorted.begin(), sorted.end());
    const size_t index =
        std::min(sorted.size() - 1, size_t(std::lround(p * double(sorted.size() - 1))));
    return sorted[index];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Before any thread of the driver exists: the floor forks.
    const Samples floor = PingPong::unixStream(2000);
    QTemporaryDir runtime;
    const QString socket = runtime.filePath(QStringLiteral("bench.sock"));
    qputenv("KX460_VDEV_SOCKET", QFile::encodeName(socket));
    qputenv("KX460_VDEV_AUTOSTART", "0");

    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::ForwardedChannels);
    daemon.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kx460-vdev"),
                 {QStringLiteral("--socket"), socket});
    if (!daemon.waitForStarted()) {
        std::puts("kx460-bench-driver: kx460-vdev could not be started; no figures");
        return 0;
    }
    for (int i = 0; i < 500 && !QFile::exists(socket); ++i)
        QThread::msleep(10);

    DriverLoader loader;
    auto memory = DriverRef<IMemoryApi>::adopt(loader.createMemoryApi());
    if (!memory || memory->Initialize() < 0) {
        std::printf("kx460-bench-driver: driver component not available (%s); no figures\n",
                    qPrintable(loader.errorString()));
        return 0;
    }
    waitForDeviceLink(memory.get());
    void *deviceOut = nullptr;
    memory->QueryInterface(kIidDeviceApi, &deviceOut);
    auto device = DriverRef<IDeviceApi>::adopt(static_cast<IDeviceApi *>(deviceOut));

    // 1. SetParam until the writer's own observer hears of it.
    LatencyObserver latency;
    memory->AdviseParam(16, 0, &latency);
    std::vector<double> micros;
    const int kWrites = 2000;
    for (int i = 0; i < kWrites; ++i) {
        const int32_t value = i % 2 ? 20 : 100;
        const auto start = Clock::now();
        if (memory->SetParam(16, 0, value, 0, 0, 1) < 0)
            continue;
        Clock::time_point at;
        if (latency.waitFor(value, &at))
            micros.push_back(std::chrono::duration<double, std::micro>(at - start).count());
    }
    memory->UnadviseParam(16, 0, &latency);
    const double p50 = percentile(micros, 0.5);
    const double p99 = percentile(micros, 0.99);
    std::printf("SetParam to own Notify: median %.1f us, p99 %.1f us (%zu of %d writes)\n", p50,
                p99, micros.size(), kWrites);
    std::printf("  floor, Unix-socket ping-pong between two processes: median %.1f us, p99 %.1f us"
                " (%zu rounds); ratio %.2fx / %.2fx\n",
                floor.median(), floor.percentile(0.99), floor.size(),
                Samples::ratio(p50, floor.median()), Samples::ratio(p99, floor.percentile(0.99)));

    // 2. GetParam from the mirror.
    int32_t sink = 0, v = 0;
    const auto getStart = Clock::now();
    const int kGets = 5000000;
    for (int i = 0; i < kGets; ++i) {
        memory->GetParam(uint16_t(16 + (i & 3)), uint16_t(i % 28), &v, 0);
        sink += v;
    }
    const double getSeconds = std::chrono::duration<double>(Clock::now() - getStart).count();
    std::printf("GetParam: %.1f million calls per second (checksum %d)\n", kGets / getSeconds / 1e6,
                sink & 1);

    // 3. Meter stream, and the daemon's share of one core meanwhile.
    CountingMeterObserver meters;
    if (device) {
        device->AdviseMeter(&meters);
        device->Begin();
        QThread::msleep(300); // let the stream settle
        const int framesBefore = meters.frames;
        const double cpuBefore = cpuSeconds(daemon.processId());
        const auto meterStart = Clock::now();
        QThread::sleep(5);
        const double elapsed = std::chrono::duration<double>(Clock::now() - meterStart).count();
        const double cpu = cpuSeconds(daemon.processId()) - cpuBefore;
        const int frames = meters.frames - framesBefore;
        std::printf("Meters: %.1f frames per second delivered (target >= 30)\n", frames / elapsed);
        if (cpuBefore >= 0)
            std::printf("Daemon CPU while streaming: %.2f %% of one core (target < 2 %%)\n",
                        100.0 * cpu / elapsed);
        device->End();
        device->UnadviseMeter(&meters);
        device.reset();
    }
    memory.reset();
    daemon.terminate();
    daemon.waitForFinished(5000);
    return 0;
}

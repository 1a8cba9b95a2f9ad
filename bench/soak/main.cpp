// kx460-bench-soak: the device link under load and faults, on loopback only.
// Starts a private kx460-vdev and prints:
//  1. 50 driver clients writing and reading for a while (writes per second,
//     write-to-own-notify p99, the daemon's RSS before and after);
//  2. 50 fast unplug/plug cycles while an editor-side client runs (does it end
//     present, with its mirror equal to the device);
//  3. 20 kill -9 restarts of a daemon with --state while that client runs
//     (values back after each restart, how many lost);
//  4. clients that ask for meters and state and never read (p99 of a reading
//     client beside them, the daemon's peak RSS).
// Bounded in time and count: `--seconds N` sets part 1's length (default 60).
// Beside parts 1 and 4 the floor, measured first: a Unix-socket ping-pong
// between two processes. Prints figures only; never fails a build.

#include "DeviceLinkWait.h"
#include "PingPong.h"

#include "device/DriverLoader.h"
#include "device/DriverRef.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kxdriver;
using Clock = std::chrono::steady_clock;

namespace {

// Remembers the last value reported per channel and when it came.
class EchoObserver final : public IMemObserver, public IStatusObserver
{
public:
    // Offers no further interface and clears the caller's pointer, so that nobody uses a stale
    // one.
    int32_t QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return kErrNoInterface;
    }
    // The fixed count means that references do not control the lifetime: whoever owns the observer
    // must keep it alive until it is unadvised.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // Values are kept by channel alone, without the parameter id, so one observer should be
    // advised on one id. The lock is gone before the waiters are woken, so they need not queue for
    // it.
    int32_t Notify(uint16_t, uint16_t channel, int32_t value, const char16_t *) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_values[channel] = value;
            m_at = Clock::now();
        }
        m_cv.notify_all();
        return 0;
    }
    // Handles connection reports and ignores the other kinds; any value but 0 means that the
    // device is present.
    int32_t Notify(int32_t kind, const void *, int32_t value) override
    {
        if (kind == kStatusConnection) {
            std::lock_guard lock(m_mutex);
            m_present = value != 0;
            m_cv.notify_all();
        }
        return 0;
    }
    // The condition is tested before sleeping, so an echo that came before this call counts too.
    // For the same reason a value equal to the last one reported returns at once, and callers must
    // write a value that differs from it. `at` is filled in on success only.
    bool waitFor(uint16_t channel, int32_t value, int timeoutMs, Clock::time_point *at = nullptr)
    {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
                const auto it = m_values.find(channel);
                return it != m_values.end() && it->second == value;
            }))
            return false;
        if (at)
            *at = m_at;
        return true;
    }
    // Returns at once when the last report already matches, so a caller waiting for a return has
    // to see the absence first.
    bool waitPresent(bool present, int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return m_present == present; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<uint16_t, int32_t> m_values;
    Clock::time_point m_at;
    // Starts as true, so before any connection report waitPresent(true) succeeds at once and
    // waitPresent(false) waits.
    bool m_present = true;
};

// Two interfaces of one driver component: device is obtained by querying memory.
struct Component {
    DriverRef<IMemoryApi> memory;
    DriverRef<IDeviceApi> device;
};

// Builds a client and waits for its link before asking for the device interface. When the loader
// gives nothing, both members stay empty, so callers can test memory.
Component createComponent(DriverLoader &loader)
{
    Component c;
    c.memory = DriverRef<IMemoryApi>::adopt(loader.createMemoryApi());
    if (!c.memory)
        return c;
    c.memory->Initialize();
    waitForDeviceLink(c.memory.get());
    // Starts as null, so a query that sets nothing leaves c.device empty instead of holding a
    // stray pointer.
    void *out = nullptr;
    c.memory->QueryInterface(kIidDeviceApi, &out);
    c.device = DriverRef<IDeviceApi>::adopt(static_cast<IDeviceApi *>(out));
    return c;
}

// Gives the references back in the reverse order of createComponent(). Observers have to be
// unadvised before this, while the interfaces can still be called.
void release(Component &c)
{
    c.device.reset();
    c.memory.reset();
}

// Reads one figure from the process's status in /proc. For "VmRSS:    5120 kB" the name and colon
// are cut off, the rest is trimmed to "5120 kB", and the part before the space gives 5120. A
// process that is gone or a missing field gives -1.
qint64 statusKb(qint64 pid, const char *field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the match cover the whole field name, so a longer name with the same
    // beginning does not match.
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Picks the nearest sample without interpolating, from a sorted copy, so the caller's order stays.
// With 300 values and p = 0.99 the index is lround(0.99 x 299) = lround(296.01) = 296. No samples
// give 0.0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(std::lround(p * double(values.size() - 1))))];
}

// Milliseconds from a write to its own echo, for `count` writes.
std::vector<double> echoTimes(Component &c, EchoObserver &observer, uint16_t channel, int count)
{
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        // Runs 10, 71, 12, 73, 14, 70, 11 and so on, from 10 to 74. Neighbouring writes differ, so
        // the previous echo cannot satisfy the wait for this one.
        const int32_t value = 10 + (i % 2) * 60 + i % 5;
        const auto start = Clock::now();
        // A refused write, like one whose echo takes over 2 s, adds no sample, so the result can
        // be shorter than count.
        if (c.memory->SetParam(20, channel, value, 0, 0, 1) < 0)
            continue;
        Clock::time_point at;
        if (observer.waitFor(channel, value, 2000, &at))
            ms.push_back(std::chrono::duration<double, std::milli>(at - start).count());
    }
    return ms;
}

// Owns one daemon process on a given socket and state file. start() reports success only once the
// socket accepts a connection, and the destructor ends the process.
class Daemon
{
public:
    Daemon(QString socket, QString state) : m_socket(std::move(socket)), m_state(std::move(state))
    {}
    ~Daemon() { stop(); }
    bool start()
    {
        QStringList args{QStringLiteral("--socket"), m_socket};
        if (!m_state.isEmpty())
            args << QStringLiteral("--state") << m_state;
        // The daemon's standard output appears among the bench's own, while its error output is
        // dropped.
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kx460-vdev"),
                        args);
        if (!m_process.waitForStarted())
            return false;
        // The process exists before its socket listens, so this tries to connect up to 500 times,
        // 10 ms apart, which makes about 5 s.
        for (int i = 0; i < 500; ++i) {
            if (answers())
                return true;
            QThread::msleep(10);
        }
        return false;
    }
    // SIGKILL leaves the daemon no chance to save anything on the way out. Waiting for the end
    // keeps the old process from overlapping with its successor.
    void kill9()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    void stop()
    {
        // Makes a second call harmless, such as the destructor's after kill9() or after an
        // explicit stop().
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            kill9();
    }
    qint64 pid() const { return m_process.processId(); }
    bool answers() const
    {
        const int fd = rawConnect(m_socket);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    // Returns a connected descriptor that the caller must close, or -1. It goes around the driver
    // component, so stuckClient() can send raw messages and then leave the answers unread.
    static int rawConnect(const QString &path)
    {
        const QByteArray p = QFile::encodeName(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The structure is zeroed and the copy stops one byte short of the array, so the path
        // stays terminated.
        std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    QString m_socket;
    QString m_state;
    QProcess m_process;
};

// Gives the tool's exit code, or -1 when it does not start or takes over 10 s; callers count
// anything but 0 as a failure. The socket is not passed as an argument: the child inherits the
// environment that main() sets.
int runCtl(const QStringList &args)
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kx460-vdevctl"), args);
    if (!p.waitForFinished(10000))
        return -1;
    return p.exitCode();
}

// Puts the lowest byte first whatever the host's byte order: 13 becomes 0d 00 00 00.
void appendLe32(QByteArray *b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b->append(char((v >> (8 * i)) & 0xff));
}

// A driver client that says hello, begins meters, asks for `resyncs` state
// blocks and never reads. Returns its descriptor.
int stuckClient(const QString &path, int resyncs)
{
    const int fd = Daemon::rawConnect(path);
    if (fd < 0)
        return -1;
    QByteArray b;
    // Each message starts with the number of bytes that follow this field. Here these are 1 + 4 +
    // 1 + 4 = 10; the begin message has 1 + 4 = 5 and each command 1 + 4 + 4 + 4 = 13. A changed
    // field needs its length changed too.
    appendLe32(&b, 10);
    b.append('\x01');
    appendLe32(&b, 1);
    b.append('\x00');
    appendLe32(&b, 0); // hello
    appendLe32(&b, 5);
    b.append('\x10');
    appendLe32(&b, 2);                  // begin
    for (int i = 0; i < resyncs; ++i) { // command 12
        appendLe32(&b, 13);
        b.append('\x0f');
        appendLe32(&b, uint32_t(3 + i));
        appendLe32(&b, 12);
        appendLe32(&b, 0);
    }
    // MSG_NOSIGNAL turns a connection closed by the daemon into an error return, where SIGPIPE
    // would end the whole bench.
    [[maybe_unused]] ssize_t n = ::send(fd, b.constData(), size_t(b.size()), MSG_NOSIGNAL);
    return fd;
}

} // namespace

int main(int argc, char **argv)
{
    // Before any thread exists: the floor forks. A write and its report make
    // one round over the device's Unix socket.
    const Samples floor = PingPong::unixStream(2000);
    QCoreApplication app(argc, argv);
    int seconds = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        // Text that is not a number reads as 0 and is raised to 1 second; a last argument without
        // a value is not looked at.
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::clamp(std::atoi(argv[i + 1]), 1, 600);
    }
    QTemporaryDir runtime;
    const QString socket = runtime.filePath(QStringLiteral("soak.sock"));
    const QString state = runtime.filePath(QStringLiteral("soak.state"));
    // Set before the daemon and the first client start, so that child processes inherit it and
    // this process's driver code can read it.
    qputenv("KX460_VDEV_SOCKET", QFile::encodeName(socket));
    qputenv("KX460_VDEV_AUTOSTART", "0");

    // Held by pointer because part 3 replaces the daemon with a new one in each restart.
    auto daemon = std::make_unique<Daemon>(socket, state);
    if (!daemon->start()) {
        std::puts("kx460-bench-soak: kx460-vdev could not be started; no figures");
        return 0;
    }
    DriverLoader loader;
    std::printf("floor, Unix-socket ping-pong between two processes: median %.3f ms, p99 %.3f ms\n",
                floor.median() / 1000.0, floor.percentile(0.99) / 1000.0);

    // 1. Fifty clients, each writing its own channel and waiting for the echo.
    {
        constexpr int kClients = 50;
        const qint64 rssBefore = statusKb(daemon->pid(), "VmRSS");
        // The observers outlive the clients they are advised on.
        std::vector<std::unique_ptr<EchoObserver>> observers;
        std::vector<Component> clients(kClients);
        for (int i = 0; i < kClients; ++i) {
            clients[i] = createComponent(loader);
            observers.push_back(std::make_unique<EchoObserver>());
            if (!clients[i].memory) {
                std::printf("kx460-bench-soak: driver component not available (%s); no figures\n",
                            qPrintable(loader.errorString()));
                return 0;
            }
            clients[i].memory->AdviseParam(20, uint16_t(i % 28), observers[i].get());
        }
        std::atomic<bool> stop{false};
        // One list per client, sized before the threads start, so each thread appends to its own
        // without a lock; they are merged after the join.
        std::vector<std::vector<double>> latencies(kClients);
        std::atomic<long> writes{0};
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int i = 0; i < kClients; ++i) {
            threads.emplace_back([&, i] {
                int32_t sink = 0;
                // The flag is looked at between batches of 20 writes, so a thread can run on past
                // the set time.
                while (!stop) {
                    const auto ms = echoTimes(clients[i], *observers[i], uint16_t(i % 28), 20);
                    latencies[i].insert(latencies[i].end(), ms.begin(), ms.end());
                    // Counts the echoes that came back, not the attempts, which is why the printed
                    // rate is one of confirmed writes.
                    writes += long(ms.size());
                    int32_t v = 0;
                    for (uint16_t ch = 0; ch < 28; ++ch) { // reads come from the mirror
                        clients[i].memory->GetParam(16, ch, &v, 0);
                        sink += v;
                    }
                }
                (void)sink;
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop = true;
        for (auto &t : threads)
            t.join();
        // Taken after the joins so that it includes the batches finished after stop; dividing by
        // `seconds` would make the rate too high.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (const auto &l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        // Read while the 50 clients are still connected, so the figure includes what the daemon
        // holds for them.
        const qint64 rssAfter = statusKb(daemon->pid(), "VmRSS");
        std::printf(
            "50 clients for %d s: %.0f confirmed writes/s, notify median %.2f ms, p99 %.2f ms; "
            "daemon RSS %lld kB before, %lld kB after; p99 %.1fx the floor's\n",
            seconds, double(writes) / elapsed, percentile(all, 0.5), percentile(all, 0.99),
            rssBefore, rssAfter,
            Samples::ratio(percentile(all, 0.99), floor.percentile(0.99) / 1000.0));
        // Unadvises with the same channel as above and releases the client before the observers
        // are destroyed at the end of this block.
        for (int i = 0; i < kClients; ++i) {
            clients[i].memory->UnadviseParam(20, uint16_t(i % 28), observers[i].get());
            release(clients[i]);
        }
    }

    // The editor-side client for parts 2 and 3.
    Component editor = createComponent(loader);
    EchoObserver editorObserver;
    editor.device->AdviseStatus(&editorObserver);
    editor.memory->AdviseParam(16, 0, &editorObserver);
    editor.device->Begin();

    // 2. Fifty unplug/plug cycles of about 8 ms.
    {
        int ctlFailures = 0;
        for (int i = 0; i < 50; ++i) {
            // The comparison adds 1 for each failed command. The two sleeps make the 8 ms; the run
            // time of both commands comes on top.
            ctlFailures += runCtl({QStringLiteral("unplug")}) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            ctlFailures += runCtl({QStringLiteral("plug")}) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        const bool present =
            editorObserver.waitPresent(true, 3000) && editor.device->IsDeviceMissing() == 0;
        // A write that comes back shows that the link works in both directions, which the presence
        // report alone does not.
        editor.memory->SetParam(16, 0, 42, 0, 0, 1);
        const bool answers = editorObserver.waitFor(0, 42, 2000);
        std::printf(
            "50 unplug/plug cycles: client ends %s, its writes %s (%d command-line failures)\n",
            present ? "present" : "NOT present", answers ? "confirmed" : "NOT confirmed",
            ctlFailures);
    }

    // 3. Twenty kill -9 restarts with --state.
    {
        constexpr int kSettleMs = 500;
        int lost = 0, backPresent = 0;
        std::vector<double> backMs;
        for (int round = 0; round < 20; ++round) {
            // Runs from 30 to 49 with a new value each round, so a state left from an earlier
            // round cannot pass for this one.
            const int32_t value = 30 + round;
            const int32_t status = editor.memory->SetParam(16, 0, value, 0, 0, 1);
            if (!editorObserver.waitFor(0, value, 2000)) {
                std::fprintf(stderr, "round %d: write %d not confirmed (status %d)\n", round, value,
                             status);
                // Without a confirmed value there is nothing to compare after a restart, so the
                // round counts as lost and the daemon is left running.
                ++lost;
                continue;
            }
            // The daemon takes the state 200 ms after a change and then writes
            // and syncs it; a loaded disk may take a while longer.
            std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
            daemon->kill9();
            // The absence has to be seen first; otherwise the wait for presence below could end on
            // the state from before the kill.
            editorObserver.waitPresent(false, 3000);
            const auto restart = Clock::now();
            // The same socket lets the running client find the new daemon, and the same state file
            // is where the value has to come back from.
            daemon = std::make_unique<Daemon>(socket, state);
            if (!daemon->start()) {
                ++lost;
                continue;
            }
            if (editorObserver.waitPresent(true, 5000)) {
                ++backPresent;
                backMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - restart).count());
            }
            // Lies outside the written values, so a read that leaves it untouched counts as lost.
            int32_t seen = -1;
            editor.memory->GetParam(16, 0, &seen, 0);
            if (seen != value)
                std::fprintf(stderr, "round %d: %d after restart, %d written\n", round, seen,
                             value);
            lost += seen != value;
        }
        std::printf("20 kill -9 restarts with --state, each %d ms after a confirmed write: present "
                    "again %d of 20 "
                    "(median %.0f ms after the start), %d values lost\n",
                    kSettleMs, backPresent, percentile(backMs, 0.5), lost);
    }

    // 4. Clients that never read beside one that does.
    {
        EchoObserver readerObserver;
        Component reader = createComponent(loader);
        reader.memory->AdviseParam(20, 1, &readerObserver);
        reader.device->Begin();
        // The same reader makes the same 300 writes before and after the stuck clients arrive, so
        // the two p99 figures can be compared.
        const auto alone = echoTimes(reader, readerObserver, 1, 300);
        // VmHWM is the highest resident size so far and does not fall when memory is given back,
        // so the growth between the two readings belongs to the time between them.
        const qint64 peakBefore = statusKb(daemon->pid(), "VmHWM");
        std::vector<int> stuck;
        for (int i = 0; i < 20; ++i)
            stuck.push_back(stuckClient(socket, 3000));
        // Gives the daemon time to work on the 20 x 3000 requests before the reader is measured
        // again.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto beside = echoTimes(reader, readerObserver, 1, 300);
        const qint64 peakAfter = statusKb(daemon->pid(), "VmHWM");
        std::printf("20 clients that never read: reader p99 %.2f ms alone, %.2f ms beside them "
                    "(%.1fx the floor's p99); daemon peak RSS %lld kB before, %lld kB after\n",
                    percentile(alone, 0.99), percentile(beside, 0.99),
                    Samples::ratio(percentile(beside, 0.99), floor.percentile(0.99) / 1000.0),
                    peakBefore, peakAfter);
        // Kept open until both figures are taken, since closing them earlier would end the load;
        // failed connections are stored as -1 and skipped.
        for (int fd : stuck) {
            if (fd >= 0)
                ::close(fd);
        }
        reader.memory->UnadviseParam(20, 1, &readerObserver);
        release(reader);
    }

    // Takes the client down before the daemon: End() matches the Begin() above, and both advises
    // are withdrawn while the interfaces and editorObserver still exist.
    editor.device->End();
    editor.memory->UnadviseParam(16, 0, &editorObserver);
    editor.device->UnadviseStatus(&editorObserver);
    release(editor);
    daemon->stop();
    return 0;
}

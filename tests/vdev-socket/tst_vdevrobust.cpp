// The daemon keeps serving its other clients when one misbehaves: garbage,
// impossible lengths, a message cut off by a disconnect, a client killed
// while its meter stream runs, connections that never say hello, clients
// that never read what they asked for.

#include "DriverClient.h"
#include "RecordingObserver.h"
#include "VdevDaemon.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kxdriver;

namespace {

// A bare connection without a DriverClient, so the test decides which bytes the daemon sees. Gives
// -1 on failure; otherwise the caller closes the descriptor.
int connectRaw()
{
    const QByteArray path = VdevDaemon::socketPath().toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed structure then supplies the
    // terminator.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the daemon closed the connection (read gives end of file), waiting
// up to timeoutMs for it.
bool peerClosed(int fd, int timeoutMs)
{
    char buffer[4096];
    // Whatever the daemon sent before closing is read and dropped, since end of file comes after
    // it. The timeout starts anew with each poll, so a peer that keeps sending can hold this
    // longer than timeoutMs.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A daemon that closes with some of our bytes still unread shows up as a connection reset
        // instead of end of file; both count as closed.
        if (n == 0 || (n < 0 && errno == ECONNRESET))
            return true;
        if (n < 0)
            return false;
    }
}

// Lowest byte first, whatever the byte order of the machine: 10 becomes 0a 00 00 00.
QByteArray le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// The length counts what follows the length field itself: 1 + 4 + 1 + 4 = 10, so the frame takes
// 14 bytes. One-byte fields are given with an explicit size, because a zero byte would otherwise
// end the string.
QByteArray helloFrame()
{
    // length 10: type 1 (hello), sequence 1, role 0, pid 0
    return le32(10) + QByteArray("\x01", 1) + le32(1) + QByteArray("\x00", 1) + le32(0);
}

QByteArray beginFrame(uint32_t sequence)
{
    return le32(5) + QByteArray("\x10", 1) + le32(sequence);
}

// Command 12: the device answers with its whole state block.
QByteArray resyncFrame(uint32_t sequence)
{
    // The length is 1 for the type, 4 for the sequence, 4 for the command and 4 for a zero: 13, or
    // 17 bytes on the wire.
    return le32(13) + QByteArray("\x0f", 1) + le32(sequence) + le32(12) + le32(0);
}

// A /proc/<pid>/status field in kB ("VmHWM", "VmRSS"), or -1.
qint64 statusKb(qint64 pid, const QByteArray &field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        // The colon keeps a longer field name from matching. Of "VmHWM:   5120 kB" the part after
        // the colon is trimmed and cut at the space, which leaves 5120.
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Milliseconds from a write to its echo at the writer's observer, for
// `count` writes of alternating values; sorted.
QList<qint64> echoTimes(DriverClient &client, RecordingObserver &observer, int count)
{
    QList<qint64> times;
    for (int i = 0; i < count; ++i) {
        // Even rounds give 10 to 16 and odd ones 60 to 66 (10, 61, 12, 63 and so on), so each
        // write differs from the one before and has a change to report.
        const int32_t value = 10 + (i % 2) * 50 + i % 7;
        observer.clear();
        QElapsedTimer t;
        t.start();
        if (client.memory()->SetParam(20, 1, value, 0, 0, 1) != kOk)
            return {};
        // A refused write or an echo missing for 5 seconds gives an empty list, which callers must
        // check before they index into it.
        if (!QTest::qWaitFor(
                [&] { return observer.saw(QStringLiteral("param 20 1 %1").arg(value)); }, 5000))
            return {};
        times.append(t.elapsed());
    }
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

class TestVdevRobust : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void misbehavingPeerIsClosedAlone_data();
    void misbehavingPeerIsClosedAlone();
    void cutOffMessageDoesNotStallOthers();
    void killedClientDoesNotStopTheDaemon();
    void silentConnectionIsClosedAfterTheHelloDeadline();
    void fullTableOfSilentConnectionsMakesRoom();
    void clientsThatNeverReadAreBoundedAndDelayNoOne();
    void phantomPowerTakesOnlyOnAndOff_data();
    void phantomPowerTakesOnlyOnAndOff();

private:
    void verifyStillServing(DriverClient &client, RecordingObserver &observer, int32_t value);
    std::unique_ptr<VdevDaemon> m_daemon;
};

void TestVdevRobust::init()
{
    // Qt Test calls init() before each test and each data row, so no value, client or full table
    // carries over from one to the next.
    m_daemon = std::make_unique<VdevDaemon>();
    QVERIFY(m_daemon->start());
}

void TestVdevRobust::cleanup()
{
    m_daemon.reset();
}

// Checks the daemon from three sides: the echo of a write at the observer, a read through
// runCtl(), and the process state. The observer must already be advised of 20/1. The journal is
// not cleared here, so a test that calls this twice needs a new value each time, such as 44 and
// then 45; an old report would match otherwise.
void TestVdevRobust::verifyStillServing(DriverClient &client, RecordingObserver &observer,
                                        int32_t value)
{
    QCOMPARE(client.memory()->SetParam(20, 1, value, 0, 0, 1), kOk);
    QTRY_VERIFY(observer.saw(QStringLiteral("param 20 1 %1").arg(value)));
    const CtlRun get = runCtl({"get", "20", "1"});
    QCOMPARE(get.exitCode, 0);
    QCOMPARE(get.out.trimmed().toInt(), value);
    QCOMPARE(m_daemon->process().state(), QProcess::Running);
}

void TestVdevRobust::misbehavingPeerIsClosedAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The first four bytes, "GET ", read as a little-endian length give 0x20544547, about 542
    // million.
    QTest::newRow("text garbage") << QByteArray("GET / HTTP/1.1\r\nHost: kx460\r\n\r\n");
    QTest::newRow("huge length") << le32(0xffffffffu) + QByteArray(64, 'x');
    // 1048577 is one more than the limit of 1 << 20, which catches a comparison that is off by
    // one.
    QTest::newRow("length just above the limit") << le32((1u << 20) + 1) + QByteArray(16, 0);
    QTest::newRow("zero length") << le32(0);
    // The frame itself is well formed, 5 bytes for type and sequence; just the missing hello
    // before it is wrong.
    QTest::newRow("request before hello") << le32(5) + QByteArray("\x12", 1) + le32(7);
    // The length of 6 agrees with the bytes sent, 1 + 4 + 1, but the four bytes of the pid are
    // absent.
    QTest::newRow("hello with a short payload")
        << le32(6) + QByteArray("\x01", 1) + le32(1) + QByteArray("\x00", 1);
    // A valid hello goes first, so the connection gets past that stage and the three-byte payload
    // of the second frame is what is refused.
    QTest::newRow("set with a short payload")
        << helloFrame() + le32(8) + QByteArray("\x05", 1) + le32(2) + QByteArray("\x10\x00\x01", 3);
    // Complete at 10 bytes; the role value 7 is the one thing wrong with it.
    QTest::newRow("unknown role") << le32(10) + QByteArray("\x01", 1) + le32(1)
            + QByteArray("\x07", 1) + le32(0);
}

void TestVdevRobust::misbehavingPeerIsClosedAlone()
{
    QFETCH(QByteArray, bytes);
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.memory()->AdviseParam(20, 1, &observer), kOk);

    const int fd = connectRaw();
    QVERIFY(fd >= 0);
    QCOMPARE(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL),
             ssize_t(bytes.size()));
    QVERIFY(peerClosed(fd, 10000));
    ::close(fd);

    verifyStillServing(client, observer, 33);
    client.memory()->UnadviseParam(20, 1, &observer);
}

void TestVdevRobust::cutOffMessageDoesNotStallOthers()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.memory()->AdviseParam(20, 1, &observer), kOk);

    // A peer that announces 100 bytes, sends 10 and stays: nobody waits for it.
    const int stalled = connectRaw();
    QVERIFY(stalled >= 0);
    // The hello is complete, so the hello deadline does not end this connection. The 10 bytes
    // after it are the length field and 6 of the 100 announced, which leaves the daemon waiting
    // for 94 more.
    const QByteArray partial = helloFrame() + le32(100) + QByteArray(6, 'y');
    QVERIFY(::send(stalled, partial.constData(), size_t(partial.size()), MSG_NOSIGNAL) > 0);
    verifyStillServing(client, observer, 44);

    // ... and then goes away mid-message.
    ::close(stalled);
    verifyStillServing(client, observer, 45);
    client.memory()->UnadviseParam(20, 1, &observer);
}

void TestVdevRobust::killedClientDoesNotStopTheDaemon()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.memory()->AdviseParam(20, 1, &observer), kOk);

    QProcess other;
    other.start(VdevDaemon::binary(QStringLiteral("kx460-test-driverclient")), {});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(10000)); // "ready" comes in one write
    QCOMPARE(other.readAllStandardOutput(), QByteArray("ready\n"));
    // Counts this client and the helper process.
    QCOMPARE(client.memory()->QueryCount(), 2);
    QVERIFY(runCtl({"clients"})
                .out.contains(QStringLiteral("pid %1 meters on").arg(other.processId())));

    other.kill(); // SIGKILL while its meter stream runs
    QVERIFY(other.waitForFinished());
    // The daemon learns of the kill when the socket closes, a little after the process has ended,
    // so the count is polled.
    QTRY_COMPARE(client.memory()->QueryCount(), 1);
    verifyStillServing(client, observer, 55);
    // The space after the number keeps pid 123 from matching a line for pid 1234.
    QVERIFY(!runCtl({"clients"}).out.contains(QStringLiteral("pid %1 ").arg(other.processId())));
    client.memory()->UnadviseParam(20, 1, &observer);
}

void TestVdevRobust::silentConnectionIsClosedAfterTheHelloDeadline()
{
    const int silent = connectRaw();
    QVERIFY(silent >= 0);
    // The counterpart that did say hello: it shows that the deadline ends connections for the
    // missing hello and not for being quiet.
    const int introduced = connectRaw();
    QVERIFY(introduced >= 0);
    const QByteArray hello = helloFrame();
    QCOMPARE(::send(introduced, hello.constData(), size_t(hello.size()), MSG_NOSIGNAL),
             ssize_t(hello.size()));

    QElapsedTimer t;
    t.start();
    QVERIFY(peerClosed(silent, 6000));
    // The lower bound matters as well: a daemon that dropped new connections at once would also
    // pass the check above.
    QVERIFY2(t.elapsed() >= 1000,
             qPrintable(QStringLiteral("closed after %1 ms").arg(t.elapsed())));
    // The one that said hello stays, quiet as it is.
    QVERIFY(!peerClosed(introduced, 500));
    ::close(silent);
    ::close(introduced);
}

void TestVdevRobust::fullTableOfSilentConnectionsMakesRoom()
{
    QList<int> silent;
    for (int i = 0; i < 64; ++i) {
        const int fd = connectRaw();
        QVERIFY(fd >= 0);
        silent.append(fd);
    }
    // connect() can return while the connection still waits in the listen queue, so the daemon
    // gets time to accept them.
    QTest::qWait(100); // all of them accepted
    // Well before the hello deadline frees anything, a real client gets in.
    QElapsedTimer t;
    t.start();
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.initializeStatus(), kOk);
    // The hello deadline leaves a silent connection at least 1000 ms, so a client served sooner
    // got its place because another was dropped.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(t.elapsed())));
    QCOMPARE(client.memory()->AdviseParam(20, 1, &observer), kOk);
    verifyStillServing(client, observer, 66);
    QVERIFY(peerClosed(silent.first(), 1000)); // the oldest made room
    for (int fd : silent)
        ::close(fd);
    client.memory()->UnadviseParam(20, 1, &observer);
}

void TestVdevRobust::clientsThatNeverReadAreBoundedAndDelayNoOne()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.device()->Begin(), kOk);
    QCOMPARE(client.memory()->AdviseParam(20, 1, &observer), kOk);
    // The baseline has to be taken before the stuck clients exist; it sets the bound for the
    // second measurement.
    const QList<qint64> alone = echoTimes(client, observer, 40);
    QVERIFY(!alone.isEmpty());

    // Twelve driver clients ask for meters and for far more state blocks than
    // any client may have waiting, and never read.
    const qint64 daemonPid = m_daemon->pid();
    // VmHWM is the highest resident size so far, so a short peak between the two readings counts
    // as well.
    const qint64 peakBefore = statusKb(daemonPid, "VmHWM");
    QList<int> stuck;
    for (int i = 0; i < 12; ++i) {
        const int fd = connectRaw();
        QVERIFY(fd >= 0);
        int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        QByteArray requests = helloFrame() + beginFrame(2);
        // Sequences 3 to 2402, 17 bytes each: with the 14 of the hello and the 9 of the begin
        // frame, each client sends 40823 bytes.
        for (uint32_t seq = 3; seq < 3 + 2400; ++seq)
            requests += resyncFrame(seq);
        // The socket is blocking, so this waits until the whole batch has been taken. No reply is
        // read afterwards.
        QCOMPARE(::send(fd, requests.constData(), size_t(requests.size()), MSG_NOSIGNAL),
                 ssize_t(requests.size()));
        stuck.append(fd);
    }
    QTest::qWait(500);
    const QList<qint64> besideStuck = echoTimes(client, observer, 40);
    QVERIFY(!besideStuck.isEmpty());
    // The reading client is served as quickly as when it was alone (p95, with
    // a floor for a busy machine).
    const qint64 p95Alone = alone.at(alone.size() * 95 / 100);
    // echoTimes() returns sorted lists, so with 40 entries index 40 * 95 / 100 = 38 is the second
    // slowest echo, and a single outlier does not count.
    const qint64 p95Beside = besideStuck.at(besideStuck.size() * 95 / 100);
    // With 5 ms alone the bound is the floor of 50 ms; with 20 ms alone it is 80 ms.
    QVERIFY2(p95Beside <= qMax<qint64>(50, 4 * p95Alone),
             qPrintable(QStringLiteral("p95 %1 ms beside the stuck clients, %2 ms alone")
                            .arg(p95Beside)
                            .arg(p95Alone)));

    // Changes keep coming; every stuck client falls further behind until it
    // is disconnected (its end of the socket says so without being read).
    const auto allClosed = [&stuck] {
        for (int fd : stuck) {
            // POLLIN is left out on purpose: unread replies would make each of these sockets
            // readable. POLLRDHUP tells of the closed end while those replies stay in the buffer.
            pollfd p{fd, POLLRDHUP, 0};
            if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLRDHUP | POLLHUP)))
                return false;
        }
        return true;
    };
    QElapsedTimer flooding;
    flooding.start();
    // Ends as soon as the last stuck client is cut off, or after 30 seconds, in which case the
    // check below fails. The value i % 128 differs from the one before, so each call changes the
    // channels again.
    for (int i = 0; !allClosed() && flooding.elapsed() < 30000; ++i) {
        QCOMPARE(client.memory()->SetParamAllChannels(16, i % 128, 1), kOk);
        if (i % 500 == 499)
            QTest::qWait(20); // let the daemon and the reader keep up
    }
    QVERIFY2(allClosed(), "a client that never reads was never disconnected");
    const qint64 peakAfter = statusKb(daemonPid, "VmHWM");
    QVERIFY(peakBefore > 0 && peakAfter > 0);
    // 96 * 1024 kB is 96 MB, or 8 MB for each of the twelve stuck clients.
    QVERIFY2(peakAfter - peakBefore < qint64(96) * 1024,
             qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(peakAfter - peakBefore)));
    for (int fd : stuck)
        ::close(fd);
    verifyStillServing(client, observer, 88);
    client.memory()->UnadviseParam(20, 1, &observer);
}

void TestVdevRobust::phantomPowerTakesOnlyOnAndOff_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    // The last column is what a read gives afterwards. Each row has a fresh daemon that holds 0,
    // so a refused value must leave 0 behind; one stored as it came or turned into 1 would show.
    QTest::newRow("on") << "1" << true << "1";
    QTest::newRow("off") << "0" << true << "0";
    QTest::newRow("two") << "2" << false << "0";
    // 2147483647 still fits a signed 32-bit integer, so the value has to be refused for its range
    // and not as unreadable text.
    QTest::newRow("largest int") << "2147483647" << false << "0";
    QTest::newRow("negative") << "-1" << false << "0";
}

void TestVdevRobust::phantomPowerTakesOnlyOnAndOff()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    const CtlRun set = runCtl({"set", "81", "2", value});
    QCOMPARE(set.exitCode == 0, accepted);
    // Read after a refused write too, since the exit code alone does not show that the value was
    // left as it was.
    QCOMPARE(runCtl({"get", "81", "2"}).out.trimmed(), stored);
}

QTEST_GUILESS_MAIN(TestVdevRobust)
#include "tst_vdevrobust.moc"

// The daemon keeps serving its other clients when one misbehaves: garbage,
// impossible lengths, a message cut off by a disconnect, a client killed
// while its meter stream runs.

#include "DriverClient.h"
#include "RecordingObserver.h"
#include "VdevDaemon.h"

#include <QProcess>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kxdriver;

namespace {

int connectRaw()
{
    const QByteArray path = VdevDaemon::socketPath().toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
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
    for (;;) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno == ECONNRESET))
            return true;
        if (n < 0)
            return false;
    }
}

QByteArray le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

QByteArray helloFrame()
{
    // length 10: type 1 (hello), sequence 1, role 0, pid 0
    return le32(10) + QByteArray("\x01", 1) + le32(1) + QByteArray("\x00", 1) + le32(0);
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

private:
    void verifyStillServing(DriverClient &client, RecordingObserver &observer, int32_t value);
    std::unique_ptr<VdevDaemon> m_daemon;
};

void TestVdevRobust::init()
{
    m_daemon = std::make_unique<VdevDaemon>();
    QVERIFY(m_daemon->start());
}

void TestVdevRobust::cleanup()
{
    m_daemon.reset();
}

void TestVdevRobust::verifyStillServing(DriverClient &client, RecordingObserver &observer, int32_t value)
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
    QTest::newRow("text garbage") << QByteArray("GET / HTTP/1.1\r\nHost: kx460\r\n\r\n");
    QTest::newRow("huge length") << le32(0xffffffffu) + QByteArray(64, 'x');
    QTest::newRow("length just above the limit") << le32((1u << 20) + 1) + QByteArray(16, 0);
    QTest::newRow("zero length") << le32(0);
    QTest::newRow("request before hello") << le32(5) + QByteArray("\x12", 1) + le32(7);
    QTest::newRow("hello with a short payload") << le32(6) + QByteArray("\x01", 1) + le32(1) + QByteArray("\x00", 1);
    QTest::newRow("set with a short payload")
        << helloFrame() + le32(8) + QByteArray("\x05", 1) + le32(2) + QByteArray("\x10\x00\x01", 3);
    QTest::newRow("unknown role") << le32(10) + QByteArray("\x01", 1) + le32(1) + QByteArray("\x07", 1) + le32(0);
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
    QCOMPARE(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), ssize_t(bytes.size()));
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
    QCOMPARE(client.memory()->QueryCount(), 2);
    QVERIFY(runCtl({"clients"}).out.contains(QStringLiteral("pid %1 meters on").arg(other.processId())));

    other.kill(); // SIGKILL while its meter stream runs
    QVERIFY(other.waitForFinished());
    QTRY_COMPARE(client.memory()->QueryCount(), 1);
    verifyStillServing(client, observer, 55);
    QVERIFY(!runCtl({"clients"}).out.contains(QStringLiteral("pid %1 ").arg(other.processId())));
    client.memory()->UnadviseParam(20, 1, &observer);
}

QTEST_GUILESS_MAIN(TestVdevRobust)
#include "tst_vdevrobust.moc"

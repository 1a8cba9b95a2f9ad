// The OSC server on loopback against the in-process device, with clients no
// one here wrote (liblo's oscsend and oscdump), and the refusals: no token, a
// wrong token, oversize and malformed messages, floods. The phone page's
// server has tst_webremote.

#include "RemoteDeviceFixture.h"

#include "remote/OscCodec.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Port 0 lets the system choose. The socket closes on return, which frees the number for oscdump,
// whose command line needs it before it starts.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// oscdump on a port of its own: every message it receives, one a line.
class OscDump
{
public:
    explicit OscDump() : m_port(freeUdpPort())
    {
        // With -L oscdump writes out each line at once. Its output goes into a pipe, where it
        // would otherwise sit in a buffer while received() runs into its time limit.
        m_process.start(QStringLiteral("oscdump"), {QStringLiteral("-L"), QString::number(m_port)});
    }
    ~OscDump()
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    quint16 port() const { return m_port; }
    bool started() { return m_process.waitForStarted(5000); }
    // Whether a line containing `text` has arrived (waits up to 5 s).
    bool received(const QString &text)
    {
        // Searches everything printed so far, so a line that came before the call counts as well.
        // Waiting for a second copy of the same text would therefore succeed at once.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.contains(text))
                return true;
            // Waiting has to run the event loop, because the server under test lives in this same
            // process and answers only from there.
            QTest::qWait(20);
        }
        qWarning().noquote() << "oscdump got:" << m_output;
        return false;
    }
    // Sends itself a probe until it prints it: then it is listening.
    bool listening()
    {
        // A started process may not have bound its port yet, and UDP drops what arrives before
        // that. So the probe is repeated, up to 100 times at 30 ms, about 3 s in all.
        QUdpSocket socket;
        for (int i = 0; i < 100; ++i) {
            socket.writeDatagram(OscCodec::encode(QStringLiteral("/probe"), {}),
                                 QHostAddress::LocalHost, m_port);
            QTest::qWait(30);
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.contains(QLatin1String("/probe")))
                return true;
        }
        return false;
    }

private:
    quint16 m_port;
    QProcess m_process;
    // Filled by both received() and listening() and never cleared, so output read by one is still
    // there for the other.
    QString m_output;
};

// One OSC client socket of the test's own, for answers sent to the sender.
struct OscClient {
    QUdpSocket socket;
    quint16 server = 0;

    explicit OscClient(quint16 serverPort) : server(serverPort)
    {
        // Bound before anything is sent, so that all messages leave from one port and the answers
        // come back to this same socket.
        socket.bind(QHostAddress::LocalHost, 0);
    }
    void send(const QString &path, const QVariantList &args = {})
    {
        sendRaw(OscCodec::encode(path, args));
    }
    // Skips the encoder, which lets a test send bytes that are no valid OSC message.
    void sendRaw(const QByteArray &bytes)
    {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, server);
    }
    // The next message that arrives within 3 s.
    std::optional<OscCodec::Message> next()
    {
        // An empty result means either that nothing came in 3 s or that the datagram did not
        // decode; callers cannot tell the two apart.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            if (socket.hasPendingDatagrams())
                return OscCodec::decode(socket.receiveDatagram().data());
            QTest::qWait(10);
        }
        return std::nullopt;
    }
};

// Blocks until the program ends and returns its exit code, 0 for success. The event loop stands
// still meanwhile, so the server reads the message only afterwards, and callers have to wait for
// its effect.
int oscsend(quint16 port, const QStringList &message)
{
    return QProcess::execute(QStringLiteral("oscsend"),
                             QStringList{QStringLiteral("127.0.0.1"), QString::number(port)}
                                 + message);
}

} // namespace

class TstRemoteServers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oscsendSetsAndOscdumpHearsTheEcho();
    void twoSubscribersHearAThirdClient();
    void answersQueries();
    void oscRefusals_data();
    void oscRefusals();
    void pairedWithTheToken();
    void oscFloodIsBounded();

private:
    void startServers(bool network);

    // Each object uses the ones declared above it: the server the hub and the access, the hub the
    // device. Destruction in reverse order keeps those pointers valid.
    std::unique_ptr<RemoteDeviceFixture> m_device;
    std::unique_ptr<RemoteAccess> m_access;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<OscRemoteServer> m_osc;
};

void TstRemoteServers::initTestCase()
{
    // A failure here keeps the test functions from running, so a machine without the tools reports
    // an error and does not pass quietly.
    if (QStandardPaths::findExecutable(QStringLiteral("oscsend")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("oscdump")).isEmpty())
        QFAIL("oscsend and oscdump (Debian's liblo-tools) are needed");
}

// Runs before each test function and each data row, so no subscriber, pairing or fader value
// carries over.
void TstRemoteServers::init()
{
    m_device = std::make_unique<RemoteDeviceFixture>();
    startServers(false);
}

void TstRemoteServers::cleanup()
{
    m_osc.reset();
    m_hub.reset();
    m_access.reset();
    m_device.reset();
}

void TstRemoteServers::startServers(bool network)
{
    // The old server and hub go first because they point to the access object replaced next. The
    // device stays, so a test can call this again to change the network mode.
    m_osc.reset();
    m_hub.reset();
    m_access = std::make_unique<RemoteAccess>();
    m_access->setNetworkEnabled(network);
    m_hub = std::make_unique<RemoteHub>(m_device->setup.get());
    m_osc = std::make_unique<OscRemoteServer>(m_hub.get(), m_access.get());
    // Loopback even with the network on: the tests talk to nothing else.
    QVERIFY(m_osc->listen(QHostAddress::LocalHost, 0));
}

void TstRemoteServers::oscsendSetsAndOscdumpHearsTheEcho()
{
    OscDump dump;
    QVERIFY(dump.started());
    QVERIFY(dump.listening());
    // The port is an argument because oscsend leaves from a socket of its own, where nobody would
    // hear the reports.
    QCOMPARE(oscsend(m_osc->port(), {"/subscribe", "i", QString::number(dump.port())}), 0);
    QVERIFY(dump.received(QStringLiteral("/subscribed i %1").arg(dump.port())));

    // An integer is the device's own value, so 90 arrives as 90. A float is a level in dB: further
    // down 6 becomes 127, and 103 is reported as 0.00 dB.
    QCOMPARE(oscsend(m_osc->port(), {"/mix/1/input/ANLG1/fader", "i", "90"}), 0);
    QTRY_COMPARE(m_device->get(16, 0), 90);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis")));

    // A change on the device reaches the subscriber, with the level in dB.
    m_device->set(16, 0, 103);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis 0.000000 103 \"0.00\"")));

    // A level in dB as a float.
    QCOMPARE(oscsend(m_osc->port(), {"/mix/1/input/ANLG1/fader", "f", "6"}), 0);
    QTRY_COMPARE(m_device->get(16, 0), 127);
}

void TstRemoteServers::twoSubscribersHearAThirdClient()
{
    OscDump first;
    OscDump second;
    QVERIFY(first.started() && second.started());
    QVERIFY(first.listening() && second.listening());
    QCOMPARE(oscsend(m_osc->port(), {"/subscribe", "i", QString::number(first.port())}), 0);
    QCOMPARE(oscsend(m_osc->port(), {"/subscribe", "i", QString::number(second.port())}), 0);
    QVERIFY(first.received(QStringLiteral("/subscribed")));
    QVERIFY(second.received(QStringLiteral("/subscribed")));
    QTRY_COMPARE(m_osc->subscriberCount(), 2);

    QCOMPARE(oscsend(m_osc->port(), {"/mix/2/input/ANLG3/mute", "i", "1"}), 0);
    // The device stores a mute the other way round: 1 in the message means muted and arrives as 0.
    // ANLG3 is channel 2, and 12 is the mute of mix 2.
    QTRY_COMPARE(m_device->get(12, 2), 0);
    const QString echo = QStringLiteral("/mix/2/input/ANLG3/mute is 1 \"On\"");
    QVERIFY(first.received(echo));
    QVERIFY(second.received(echo));

    // Again sent from a passing socket, so the port tells the server which of this host's two
    // subscriptions to end.
    QCOMPARE(oscsend(m_osc->port(), {"/unsubscribe", "i", QString::number(second.port())}), 0);
    QTRY_COMPARE(m_osc->subscriberCount(), 1);
}

void TstRemoteServers::answersQueries()
{
    m_device->set(49, 0, 77);
    OscClient client(m_osc->port());
    // An address without arguments asks for the value and changes nothing. The answer has the same
    // form as a report, with the device's value second, after the level in dB.
    client.send(QStringLiteral("/mix/2/master"));
    auto answer = client.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/mix/2/master"));
    QCOMPARE(answer->arguments.value(1).toInt(), 77);

    client.send(QStringLiteral("/query"), {QStringLiteral("/phones/1/source")});
    answer = client.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/phones/1/source"));

    // The argument is the mix as paths count it, from 1. The answers are one message per
    // parameter, 112 + 4 + 3 = 119, and stopping there saves the 3 s that next() would wait for
    // more.
    client.send(QStringLiteral("/dump"), {4});
    int mix4 = 0;
    while (auto message = client.next()) {
        QVERIFY2(message->path.startsWith(QLatin1String("/mix/4/")), qPrintable(message->path));
        if (++mix4 == 119) // 28 inputs x 4, the DAW's 4, master, its mute, the reverb return
            break;
    }
    QCOMPARE(mix4, 119);
}

void TstRemoteServers::oscRefusals_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("reason");

    // Would set the fader to 5, while the test presets 40, so a write that slipped past the
    // refusal would show.
    const QByteArray set = OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"), {5});
    QTest::newRow("network on, not paired") << true << set << "pairing token required";
    QTest::newRow("wrong token") << true
                                 << OscCodec::encode(QStringLiteral("/subscribe"),
                                                     {QStringLiteral("AAAA-AAAA")})
                                 << "wrong pairing token";
    // From here on the network is off and no pairing is asked for, so each row gets as far as the
    // check it is about.
    QTest::newRow("oversize") << false
                              << OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"),
                                                  {QString(2000, QLatin1Char('x'))})
                              << "message too large";
    QTest::newRow("garbage") << false << QByteArray("\x01\x02garbage", 9) << "malformed message";
    QTest::newRow("unknown address")
        << false << OscCodec::encode(QStringLiteral("/mix/9/master"), {5}) << "unknown address";
    QTest::newRow("text the device does not take")
        << false
        << OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"), {QStringLiteral("loud")})
        << "value not accepted";
}

void TstRemoteServers::oscRefusals()
{
    QFETCH(bool, network);
    QFETCH(QByteArray, datagram);
    QFETCH(QString, reason);

    // Replaces the servers from init() with ones in the row's network mode, before the client asks
    // for the port.
    startServers(network);
    m_device->set(16, 0, 40);
    OscClient client(m_osc->port());
    client.sendRaw(datagram);
    const auto answer = client.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/error"));
    QCOMPARE(answer->arguments.value(0).toString(), reason);
    // The error has already arrived, so the message has been dealt with and an unchanged fader
    // shows that it had no effect.
    QCOMPARE(m_device->get(16, 0), 40);
    QCOMPARE(m_osc->subscriberCount(), 0);
}

void TstRemoteServers::pairedWithTheToken()
{
    startServers(true);
    OscDump dump;
    QVERIFY(dump.started() && dump.listening());
    // With the network on, the token follows the port in the same message. Pairing has to hold for
    // the host, since the next oscsend is a new process with another source port.
    QCOMPARE(oscsend(m_osc->port(),
                     {"/subscribe", "is", QString::number(dump.port()), m_access->token()}),
             0);
    QVERIFY(dump.received(QStringLiteral("/subscribed")));
    // The host is paired now: another program on it may write.
    QCOMPARE(oscsend(m_osc->port(), {"/mix/1/input/ANLG1/fader", "i", "11"}), 0);
    QTRY_COMPARE(m_device->get(16, 0), 11);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis")));
}

void TstRemoteServers::oscFloodIsBounded()
{
    const int fader = m_hub->book().find(QStringLiteral("/mix/1/input/ANLG2/fader"));
    int accepted = 0;
    // Counts the writes that got through, as changes of this one fader. The connection ends with
    // its hub, so it is made again after the servers are replaced.
    connect(m_hub.get(), &RemoteHub::valueChanged, this,
            [&](int index) { accepted += index == fader; });
    OscClient client(m_osc->port());

    // A burst larger than one turn's share: the event loop gets its turns
    // while the burst is still being read.
    for (int i = 0; i < 1000; ++i)
        client.send(QStringLiteral("/mix/1/input/ANLG2/fader"), {1 + i % 120});
    // The loop above never ran the event loop, so the burst is still waiting in the server's
    // socket. The timer notes how much had been read at its first chance; -1 would mean it never
    // fired.
    int readWhenTimerRan = -1;
    QTimer::singleShot(0, this, [&] { readWhenTimerRan = m_osc->datagramsRead(); });
    int lastRead = -1;
    // Reading is over once the count stands still for 50 ms. The system may drop part of such a
    // burst, so the total is not expected to reach 1000.
    while (m_osc->datagramsRead() != lastRead) {
        lastRead = m_osc->datagramsRead();
        QTest::qWait(50);
    }
    QVERIFY(lastRead > 2 * OscRemoteServer::kDatagramsPerTurn);
    QVERIFY(readWhenTimerRan >= 0);
    QVERIFY2(readWhenTimerRan < lastRead,
             qPrintable(QStringLiteral("%1 of %2 read before the timer ran")
                            .arg(readWhenTimerRan)
                            .arg(lastRead)));

    // A steady flood of 3000 a second for a second: only the burst and the
    // rate reach the device.
    startServers(false);
    accepted = 0;
    connect(m_hub.get(), &RemoteHub::valueChanged, this,
            [&](int index) { accepted += index == fader; });
    OscClient flooder(m_osc->port());
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (clock.elapsed() < 1000) {
        // Thirty messages per 10 ms pass make at most 3000 a second. The value steps through 1 to
        // 120, so each accepted write differs from the one before it and is counted as a change.
        for (int i = 0; i < 30; ++i, ++sent)
            flooder.send(QStringLiteral("/mix/1/input/ANLG2/fader"), {1 + sent % 120});
        QTest::qWait(10);
    }
    // Lets the last datagrams be handled. The time is taken afterwards because the allowance keeps
    // refilling during this wait.
    QTest::qWait(200);
    const double seconds = clock.elapsed() / 1000.0;
    QVERIFY2(accepted >= 350, qPrintable(QStringLiteral("%1 of %2").arg(accepted).arg(sent)));
    // After 1.2 s the limit is 400 + 240 + 20 = 660: the burst, 200 a second and a margin for
    // timing. The lower bound of 350 shows that the limiter still lets the burst through.
    QVERIFY2(
        accepted <= 400 + int(200 * seconds) + 20,
        qPrintable(QStringLiteral("%1 writes of %2 in %3 s").arg(accepted).arg(sent).arg(seconds)));
}

QTEST_MAIN(TstRemoteServers)
#include "tst_remoteservers.moc"

// The OSC and phone-page servers on loopback against the in-process device,
// with clients no one here wrote where there are such (liblo's oscsend and
// oscdump), and the refusals: no token, a wrong token, a foreign page or
// host, oversize and malformed messages, floods.

#include "RemoteDeviceFixture.h"

#include "remote/OscCodec.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/WebRemoteServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWebSocket>
#include <QtTest>

namespace {

// Binding to port 0 lets the system pick an unused port. The probe socket closes on return, which
// frees the number for oscdump to bind.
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
    // The port is chosen first because oscdump takes it as an argument. The -L option makes its
    // output line buffered; written to a pipe without it, lines would sit in oscdump's buffer and
    // received() would time out.
    explicit OscDump() : m_port(freeUdpPort())
    {
        m_process.start(QStringLiteral("oscdump"), {QStringLiteral("-L"), QString::number(m_port)});
    }
    // oscdump runs until it is stopped, so it is killed. The wait lets QProcess see it end before
    // the member is destroyed.
    ~OscDump()
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    quint16 port() const { return m_port; }
    // Tells only that the process exists. Its socket may not be bound yet, which is what
    // listening() finds out.
    bool started() { return m_process.waitForStarted(5000); }
    // Whether a line containing `text` has arrived (waits up to 5 s).
    bool received(const QString &text)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000) {
            // Output accumulates and is never trimmed, so text printed before the call matches as
            // well. To prove that something new arrived, wait for text that no earlier line
            // contains.
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.contains(text))
                return true;
            // The servers live in this process and need its event loop. qWait keeps the loop
            // running, where a plain sleep would stall the very message being waited for.
            QTest::qWait(20);
        }
        qWarning().noquote() << "oscdump got:" << m_output;
        return false;
    }
    // Sends itself a probe until it prints it: then it is listening.
    bool listening()
    {
        // A datagram sent before oscdump has bound its port is simply lost, so the probe is
        // repeated: up to 100 rounds of 30 ms, about 3 s. Several probes may be printed, which
        // does no harm as no test looks for that path later.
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
    QString m_output;
};

// One OSC client socket of the test's own, for answers sent to the sender.
struct OscClient {
    QUdpSocket socket;
    quint16 server = 0;

    explicit OscClient(quint16 serverPort) : server(serverPort)
    {
        // Bound before anything is sent, so the client has one fixed port for its whole life and
        // answers to the sender arrive on this socket.
        socket.bind(QHostAddress::LocalHost, 0);
    }
    void send(const QString &path, const QVariantList &args = {})
    {
        sendRaw(OscCodec::encode(path, args));
    }
    // Skips the encoder, so a test can also send bytes that are no OSC message.
    void sendRaw(const QByteArray &bytes)
    {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, server);
    }
    // The next message that arrives within 3 s.
    std::optional<OscCodec::Message> next()
    {
        // Takes one datagram a call and leaves the rest queued for later calls. Silence for 3 s
        // gives nullopt, which answersQueries uses to end its loop.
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

// Blocks until the program exits and returns its exit code. The event loop stands still meanwhile,
// so the servers read the datagram only afterwards: callers must wait for the effect with
// QTRY_COMPARE or received(). The message is the path, the type letters, then one string for each
// value.
int oscsend(quint16 port, const QStringList &message)
{
    return QProcess::execute(QStringLiteral("oscsend"),
                             QStringList{QStringLiteral("127.0.0.1"), QString::number(port)}
                                 + message);
}

// Takes the oldest message of the wanted type out of the inbox and leaves other types there, so an
// echo that comes before an error does not get in the way. Returns an empty object after 5 s,
// which the callers' comparisons then report.
QJsonObject nextJson(QWebSocket &socket, QList<QJsonObject> &inbox, const QString &type)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        for (qsizetype i = 0; i < inbox.size(); ++i) {
            if (inbox[i].value(QStringLiteral("type")).toString() == type)
                return inbox.takeAt(i);
        }
        // The inbox is filled by the handler connected in openSocket(), which runs only while the
        // event loop does.
        QTest::qWait(10);
    }
    Q_UNUSED(socket);
    return {};
}

} // namespace

// Each test, and each row of a data-driven one, gets its own device and servers from init(). Tests
// that need the network setting on call startServers() again and must make their clients after
// that, since the ports change.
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

    void pageIsServed();
    void pageRefusesForeignHost();
    void webSocketFollowsAndWrites();
    void webSocketRefusals_data();
    void webSocketRefusals();
    void webSocketOversizeAndFlood();

private:
    void startServers(bool network);
    QWebSocket *openSocket(const QString &query, const QByteArray &origin,
                           QList<QJsonObject> &inbox);

    // Declared in order of dependence: the hub points into the device's setup, and both servers
    // point to the hub and the access object. Members are destroyed in reverse, so a server never
    // outlives what it points to.
    std::unique_ptr<RemoteDeviceFixture> m_device;
    std::unique_ptr<RemoteAccess> m_access;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<OscRemoteServer> m_osc;
    std::unique_ptr<WebRemoteServer> m_web;
    // Owns the sockets that openSocket() hands out as raw pointers; they stay valid until
    // cleanup().
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
};

// A failure here stops the whole class, so a machine without the tools reports one clear reason
// and not a timeout in each OSC test.
void TstRemoteServers::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("oscsend")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("oscdump")).isEmpty())
        QFAIL("oscsend and oscdump (Debian's liblo-tools) are needed");
}

void TstRemoteServers::init()
{
    m_device = std::make_unique<RemoteDeviceFixture>();
    startServers(false);
}

// Clients go first, then the servers, then the hub and access object they point to, and last the
// device under the hub.
void TstRemoteServers::cleanup()
{
    m_sockets.clear();
    m_web.reset();
    m_osc.reset();
    m_hub.reset();
    m_access.reset();
    m_device.reset();
}

// May be called again within a test. The servers are dropped before the hub and the access object
// are replaced, as they hold plain pointers to both. Subscribers and counts go with them, while
// the device and its values stay.
void TstRemoteServers::startServers(bool network)
{
    m_web.reset();
    m_osc.reset();
    m_hub.reset();
    m_access = std::make_unique<RemoteAccess>();
    m_access->setNetworkEnabled(network);
    m_hub = std::make_unique<RemoteHub>(m_device->setup.get());
    m_osc = std::make_unique<OscRemoteServer>(m_hub.get(), m_access.get());
    m_web = std::make_unique<WebRemoteServer>(m_hub.get(), m_access.get());
    // Loopback even with the network on: the tests talk to nothing else.
    QVERIFY(m_osc->listen(QHostAddress::LocalHost, 0));
    // Port 0 again: the system picks the number, and clients ask port() for it.
    QVERIFY(m_web->listen(QHostAddress::LocalHost, 0));
}

void TstRemoteServers::oscsendSetsAndOscdumpHearsTheEcho()
{
    OscDump dump;
    QVERIFY(dump.started());
    QVERIFY(dump.listening());
    // The port to answer is passed as an argument because oscsend sends from a socket of its own,
    // not from the one oscdump listens on.
    QCOMPARE(oscsend(m_osc->port(), {"/subscribe", "i", QString::number(dump.port())}), 0);
    QVERIFY(dump.received(QStringLiteral("/subscribed i %1").arg(dump.port())));

    QCOMPARE(oscsend(m_osc->port(), {"/mix/1/input/ANLG1/fader", "i", "90"}), 0);
    // Type i carries the device's own number, so 90 is stored as 90. Parameter 16, channel 0 is
    // this fader on the device.
    QTRY_COMPARE(m_device->get(16, 0), 90);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis")));

    // A change on the device reaches the subscriber, with the level in dB.
    m_device->set(16, 0, 103);
    // The three arguments are the level in dB, the device's number and the text: 103 is 0 dB. The
    // full line is awaited because the shorter start of it is already in the output from the write
    // above.
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis 0.000000 103 \"0.00\"")));

    // A level in dB as a float.
    QCOMPARE(oscsend(m_osc->port(), {"/mix/1/input/ANLG1/fader", "f", "6"}), 0);
    // The type letter decides the meaning: f is dB, so 6 becomes 127, the device's number for +6
    // dB, where an i would have stored 6.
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
    // The device holds the opposite sense: mute 1 over OSC is stored as 0. Channel 2 is ANLG3, as
    // channels count from 0.
    QTRY_COMPARE(m_device->get(12, 2), 0);
    // The echo keeps the sense of the address, so it says 1 and "On" although the device holds 0.
    const QString echo = QStringLiteral("/mix/2/input/ANLG3/mute is 1 \"On\"");
    QVERIFY(first.received(echo));
    QVERIFY(second.received(echo));

    QCOMPARE(oscsend(m_osc->port(), {"/unsubscribe", "i", QString::number(second.port())}), 0);
    // Only the port named in the message is dropped; the first subscriber stays.
    QTRY_COMPARE(m_osc->subscriberCount(), 1);
}

void TstRemoteServers::answersQueries()
{
    m_device->set(49, 0, 77);
    OscClient client(m_osc->port());
    // An address sent without arguments asks for its value, and the answer comes back to the
    // sending socket without a subscription.
    client.send(QStringLiteral("/mix/2/master"));
    auto answer = client.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/mix/2/master"));
    // Argument 0 is the level in dB, argument 1 the device's number.
    QCOMPARE(answer->arguments.value(1).toInt(), 77);

    // The other way to ask: the address travels as an argument, and the answer still carries that
    // address as its path, not /query.
    client.send(QStringLiteral("/query"), {QStringLiteral("/phones/1/source")});
    answer = client.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/phones/1/source"));

    client.send(QStringLiteral("/dump"), {4});
    int mix4 = 0;
    while (auto message = client.next()) {
        QVERIFY2(message->path.startsWith(QLatin1String("/mix/4/")), qPrintable(message->path));
        // 112 for the inputs, then 4 + 1 + 1 + 1, makes 119. Stopping there saves the 3 s of
        // silence that would otherwise end the loop; if fewer come, the loop ends by that silence
        // and the comparison below shows the count.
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

    // A well-formed write, refused only for want of pairing. Its 5 differs from the 40 that
    // oscRefusals() puts on the device, so a write that got through would show.
    const QByteArray set = OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"), {5});
    QTest::newRow("network on, not paired") << true << set << "pairing token required";
    QTest::newRow("wrong token") << true
                                 << OscCodec::encode(QStringLiteral("/subscribe"),
                                                     {QStringLiteral("AAAA-AAAA")})
                                 << "wrong pairing token";
    QTest::newRow("oversize") << false
                              << OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"),
                                                  {QString(2000, QLatin1Char('x'))})
                              << "message too large";
    // The length is given explicitly: two control bytes and seven letters make 9.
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

    startServers(network);
    // A known value on the device before the datagram goes out, so the check at the end can tell
    // that the refused message changed nothing.
    m_device->set(16, 0, 40);
    OscClient client(m_osc->port());
    client.sendRaw(datagram);
    const auto answer = client.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/error"));
    QCOMPARE(answer->arguments.value(0).toString(), reason);
    QCOMPARE(m_device->get(16, 0), 40);
    // Matters for the wrong token row, whose datagram is a subscription and not a write.
    QCOMPARE(m_osc->subscriberCount(), 0);
}

void TstRemoteServers::pairedWithTheToken()
{
    startServers(true);
    OscDump dump;
    QVERIFY(dump.started() && dump.listening());
    // Types i and s: the port to answer, then the token. The token is read from the access object
    // that startServers(true) has just made.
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
    // valueChanged reports an index into the hub's address book, so the address is looked up once
    // and changes of other controls are not counted.
    const int fader = m_hub->book().find(QStringLiteral("/mix/1/input/ANLG2/fader"));
    int accepted = 0;
    connect(m_hub.get(), &RemoteHub::valueChanged, this,
            [&](int index) { accepted += index == fader; });
    // The values run from 1 to 120 and wrap (i = 119 sends 120, i = 120 sends 1), so no two in a
    // row are equal and each accepted write changes the fader.
    OscClient client(m_osc->port());

    // A burst larger than one turn's share: the event loop gets its turns
    // while the burst is still being read.
    for (int i = 0; i < 1000; ++i)
        client.send(QStringLiteral("/mix/1/input/ANLG2/fader"), {1 + i % 120});
    // The sends above ran without the event loop, so the burst is waiting in the server's socket.
    // The timer fires at the first turn it gets and notes how far the reading was; -1 means it has
    // not run.
    int readWhenTimerRan = -1;
    QTimer::singleShot(0, this, [&] { readWhenTimerRan = m_osc->datagramsRead(); });
    int lastRead = -1;
    // Reading is over when 50 ms bring no further datagram. The total is not compared with 1000,
    // since UDP may drop part of a burst.
    while (m_osc->datagramsRead() != lastRead) {
        lastRead = m_osc->datagramsRead();
        QTest::qWait(50);
    }
    // Unless more than two turns' worth was read, the timer check below would say little about
    // sharing the loop.
    QVERIFY(lastRead > 2 * OscRemoteServer::kDatagramsPerTurn);
    QVERIFY(readWhenTimerRan >= 0);
    QVERIFY2(readWhenTimerRan < lastRead,
             qPrintable(QStringLiteral("%1 of %2 read before the timer ran")
                            .arg(readWhenTimerRan)
                            .arg(lastRead)));

    // A steady flood of 3000 a second for a second: only the burst and the
    // rate reach the device.
    startServers(false);
    // The burst has used up part of the allowance, so the flood runs against new servers. The hub
    // is new as well and the old connection went with it, hence the second connect.
    accepted = 0;
    connect(m_hub.get(), &RemoteHub::valueChanged, this,
            [&](int index) { accepted += index == fader; });
    OscClient flooder(m_osc->port());
    QElapsedTimer clock;
    clock.start();
    // 30 messages every 10 ms or so make about 3000 a second; qWait between them lets the server
    // read.
    int sent = 0;
    while (clock.elapsed() < 1000) {
        for (int i = 0; i < 30; ++i, ++sent)
            flooder.send(QStringLiteral("/mix/1/input/ANLG2/fader"), {1 + sent % 120});
        QTest::qWait(10);
    }
    QTest::qWait(200);
    // Taken after the last wait, because writes accepted during those 200 ms count against the
    // rate too.
    const double seconds = clock.elapsed() / 1000.0;
    // The lower bound shows that the limit lets writes through at all. The upper one is a burst of
    // 400, 200 a second and 20 to spare: for 1.2 s that is 400 + 240 + 20 = 660 of some 3000 sent.
    QVERIFY2(accepted >= 350, qPrintable(QStringLiteral("%1 of %2").arg(accepted).arg(sent)));
    QVERIFY2(
        accepted <= 400 + int(200 * seconds) + 20,
        qPrintable(QStringLiteral("%1 writes of %2 in %3 s").arg(accepted).arg(sent).arg(seconds)));
}

void TstRemoteServers::pageIsServed()
{
    struct Page {
        const char *path;
        const char *mime;
        const char *contains;
    };
    const Page pages[] = {
        {"/", "text/html", "ctrlDesk KX460 Remote"},
        {"/remote.js", "text/javascript", "new WebSocket"},
        {"/remote.css", "text/css", "--mute"},
    };
    for (const Page &page : pages) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_web->port());
        QVERIFY(socket.waitForConnected(3000));
        // Written by hand so that the Host header is exactly what the test means to send: here the
        // server's own address and port.
        socket.write(QByteArray("GET ") + page.path + " HTTP/1.1\r\nHost: 127.0.0.1:"
                     + QByteArray::number(m_web->port()) + "\r\nConnection: close\r\n\r\n");
        QByteArray reply;
        // The expression runs again at each try and appends what has come since. The awaited text
        // is in the body, so once it is found the status line and headers are there for the checks
        // below.
        QTRY_VERIFY((reply += socket.readAll()).contains(page.contains));
        QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.left(60).constData());
        QVERIFY(reply.contains(page.mime));
    }
}

void TstRemoteServers::pageRefusesForeignHost()
{
    // A foreign site whose name was pointed at 127.0.0.1 sends its own name.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_web->port());
    QVERIFY(socket.waitForConnected(3000));
    // The connection itself comes from loopback like any other here; only the Host header gives
    // the foreign site away.
    socket.write("GET / HTTP/1.1\r\nHost: evil.example:8460\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    // Waits for the blank line that ends the headers, as a refusal has no known body text to wait
    // for.
    QTRY_VERIFY((reply += socket.readAll()).contains("\r\n\r\n"));
    QVERIFY2(reply.startsWith("HTTP/1.1 403"), reply.left(60).constData());
    QVERIFY(!reply.contains("ctrlDesk"));
}

// Returns before the connection is up; the outcome shows in the inbox or in the socket's state.
// The handler keeps a reference to the inbox, so the inbox must live as long as events are
// processed for this socket.
QWebSocket *TstRemoteServers::openSocket(const QString &query, const QByteArray &origin,
                                         QList<QJsonObject> &inbox)
{
    auto socket = std::make_unique<QWebSocket>(QString::fromLatin1(origin));
    QWebSocket *raw = socket.get();
    connect(raw, &QWebSocket::textMessageReceived, this, [&inbox](const QString &text) {
        inbox.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    // Opened only after the handler is connected, so the first message cannot be lost.
    raw->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws%2").arg(m_web->port()).arg(query)));
    m_sockets.push_back(std::move(socket));
    return raw;
}

void TstRemoteServers::webSocketFollowsAndWrites()
{
    QList<QJsonObject> inbox;
    QWebSocket *socket = openSocket(QString(), QByteArray(), inbox);
    // The server sends the whole state unasked as soon as a client is admitted. Other tests use
    // its arrival as the sign of admission.
    const QJsonObject state = nextJson(*socket, inbox, QStringLiteral("state"));
    QCOMPARE(state.value(QStringLiteral("inputs")).toArray().size(), 24);
    QCOMPARE(state.value(QStringLiteral("inputs"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("key"))
                 .toString(),
             QStringLiteral("ANLG1"));
    QVERIFY(state.value(QStringLiteral("values"))
                .toObject()
                .contains(QStringLiteral("/mix/3/input/ADATB8/solo")));
    QTRY_COMPARE(m_web->clientCount(), 1);

    socket->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/3/input/ANLG2/pan","value":-8})"));
    QTRY_COMPARE(m_device->get(23, 1), -8);
    // The client that wrote hears its own change as well, with the text to show: -8 reads L8.
    QJsonObject echo = nextJson(*socket, inbox, QStringLiteral("value"));
    QCOMPARE(echo.value(QStringLiteral("address")).toString(),
             QStringLiteral("/mix/3/input/ANLG2/pan"));
    QCOMPARE(echo.value(QStringLiteral("text")).toString(), QStringLiteral("L8"));

    // nextJson() has taken the pan echo out of the inbox, so the next value message is the one for
    // this change made on the device.
    m_device->set(48, 0, 0);
    echo = nextJson(*socket, inbox, QStringLiteral("value"));
    QCOMPARE(echo.value(QStringLiteral("address")).toString(), QStringLiteral("/mix/1/master"));
    QCOMPARE(echo.value(QStringLiteral("value")).toInt(), 0);

    socket->sendTextMessage(QStringLiteral(R"({"type":"set","address":"/nowhere","value":1})"));
    QCOMPARE(nextJson(*socket, inbox, QStringLiteral("error"))
                 .value(QStringLiteral("reason"))
                 .toString(),
             QStringLiteral("unknown address"));
    // Sent on the same socket: the refusal before it was answered without closing the connection.
    socket->sendTextMessage(QStringLiteral("not json"));
    QCOMPARE(nextJson(*socket, inbox, QStringLiteral("error"))
                 .value(QStringLiteral("reason"))
                 .toString(),
             QStringLiteral("malformed message"));
}

void TstRemoteServers::webSocketRefusals_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("token"); // "right" for the real one
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QString>("reason"); // empty: admitted

    QTest::newRow("loopback, no token") << false << "" << QByteArray() << "";
    // PORT stands for the server's port, known only once the servers run; webSocketRefusals()
    // fills it in.
    QTest::newRow("loopback, the page's own origin")
        << false << "" << QByteArray("http://127.0.0.1:PORT") << "";
    QTest::newRow("loopback, a foreign page")
        << false << "" << QByteArray("http://evil.example") << "forbidden origin";
    QTest::newRow("network, no token") << true << "" << QByteArray() << "pairing token required";
    QTest::newRow("network, wrong token")
        << true << "AAAA-AAAA" << QByteArray() << "wrong pairing token";
    QTest::newRow("network, right token") << true << "right" << QByteArray() << "";
}

void TstRemoteServers::webSocketRefusals()
{
    QFETCH(bool, network);
    QFETCH(QString, token);
    QFETCH(QByteArray, origin);
    QFETCH(QString, reason);

    startServers(network);
    // Looked up after startServers(), which makes a new access object.
    if (token == QLatin1String("right"))
        token = m_access->token();
    origin.replace("PORT", QByteArray::number(m_web->port()));
    QList<QJsonObject> inbox;
    QWebSocket *socket =
        openSocket(token.isEmpty() ? QString() : QStringLiteral("?token=") + token, origin, inbox);
    if (reason.isEmpty()) {
        QVERIFY(!nextJson(*socket, inbox, QStringLiteral("state")).isEmpty());
        return;
    }
    // The reason arrives as a message of its own before the server closes the connection.
    QCOMPARE(nextJson(*socket, inbox, QStringLiteral("refused"))
                 .value(QStringLiteral("reason"))
                 .toString(),
             reason);
    QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    socket->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG1/fader","value":1})"));
    // Time for a write to arrive if one could, since its absence cannot be waited for.
    QTest::qWait(100);
    QVERIFY(m_device->get(16, 0) != 1);
    QCOMPARE(m_web->clientCount(), 0);
}

void TstRemoteServers::webSocketOversizeAndFlood()
{
    QList<QJsonObject> inbox;
    QWebSocket *big = openSocket(QString(), QByteArray(), inbox);
    QVERIFY(!nextJson(*big, inbox, QStringLiteral("state")).isEmpty());
    const int before = m_device->get(16, 5);
    // A valid write but for its length: the padding alone is twice the limit, so size is the only
    // ground for refusal.
    big->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG6/fader","value":1,"pad":")")
        + QString(WebRemoteServer::kMaxMessageBytes * 2, QLatin1Char('x')) + QStringLiteral("\"}"));
    QTRY_COMPARE(big->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_device->get(16, 5), before);

    // An inbox of its own, so that this state message cannot be confused with the first socket's.
    QList<QJsonObject> floodInbox;
    QWebSocket *flood = openSocket(QString(), QByteArray(), floodInbox);
    QVERIFY(!nextJson(*flood, floodInbox, QStringLiteral("state")).isEmpty());
    for (int i = 0; i < 6000; ++i) {
        flood->sendTextMessage(
            QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG7/fader","value":%1})")
                .arg(i % 128));
    }
    // Working through 6000 messages may take longer than the 5 s QTRY_COMPARE allows, hence the
    // longer limit.
    QTRY_COMPARE_WITH_TIMEOUT(flood->state(), QAbstractSocket::UnconnectedState, 10000);
    QTRY_COMPARE(m_web->clientCount(), 0);
}

QTEST_MAIN(TstRemoteServers)
#include "tst_remoteservers.moc"

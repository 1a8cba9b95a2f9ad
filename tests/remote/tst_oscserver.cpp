// The OSC server on loopback against the in-process device, with liblo's
// oscsend and oscdump where a real client shows it and sockets of the test's
// own for the rest: the token in every UDP message, the private Unix socket,
// guessing, replies as the manual gives them, bursts, /dump, the bounded
// limiter table, and subscriptions that expire and are capped per host.

#include "RemoteDeviceFixture.h"

#include "mixer/ChannelNames.h"
#include "mixer/MixerParamMap.h"
#include "remote/OscClientLimits.h"
#include "remote/OscCodec.h"
#include "remote/OscRemoteServer.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/RemoteNames.h"

#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Port 0 lets the system choose a free number. The probe closes on return, so that oscdump can
// bind that port itself.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// oscdump on a port or URL of its own: every message it receives, one a line.
class OscDump
{
public:
    OscDump() : m_port(freeUdpPort())
    {
        // -L makes oscdump flush after each line although it writes to a pipe; otherwise its
        // output would sit in a buffer while received() waits.
        m_process.start(QStringLiteral("oscdump"), {QStringLiteral("-L"), QString::number(m_port)});
    }
    ~OscDump()
    {
        // Waiting after the kill keeps QProcess from being destroyed with its child still running.
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    quint16 port() const { return m_port; }
    bool started() { return m_process.waitForStarted(5000); }
    // Whether a line containing `text` has arrived (waits up to `ms`).
    bool received(const QString &text, int ms = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            // The output accumulates over calls, so a line that arrived before this call is found
            // as well. A test that needs fresh lines calls forget() first.
            m_output += QString::fromUtf8(m_process.readAllStandardOutput());
            if (m_output.contains(text))
                return true;
            // qWait() keeps this thread's event loop turning, where the server under test was
            // created; a blocking wait would hold up the message waited for.
            QTest::qWait(20);
        }
        // Shorter waits are used to show that a line does not come, so running out of time is no
        // reason for a warning there.
        if (ms >= 5000)
            qWarning().noquote() << "oscdump got:" << m_output;
        return false;
    }
    void forget()
    {
        // Pending output is read first; otherwise lines printed earlier would turn up in the next
        // received() as if new.
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        m_output.clear();
    }
    // Sends itself a probe until it prints it: then it is listening.
    bool listening()
    {
        QUdpSocket socket;
        // A datagram sent before oscdump has bound its port is lost, hence the repetition: up to
        // 100 probes 30 ms apart, about three seconds.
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

// One OSC client socket of the test's own, on any loopback address
// (127.0.0.0/8 is all this computer's), for answers sent to the sender.
struct OscClient {
    QUdpSocket socket;
    quint16 server = 0;
    QString token;

    OscClient(quint16 serverPort, const QString &pairingToken,
              const QHostAddress &host = QHostAddress(QHostAddress::LocalHost))
        : server(serverPort), token(pairingToken)
    {
        // The bound address is the sender the server sees, so a test plays several hosts by
        // passing different 127.x addresses.
        socket.bind(host, 0);
    }
    // Sends `path` with `args` and the token last.
    void send(const QString &path, QVariantList args = {})
    {
        // The list is taken by value, so adding the token does not touch the caller's arguments.
        args << token;
        sendRaw(OscCodec::encode(path, args));
    }
    void sendRaw(const QByteArray &bytes)
    {
        socket.writeDatagram(bytes, QHostAddress::LocalHost, server);
    }
    // The next message that arrives within `ms`.
    std::optional<OscCodec::Message> next(int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (socket.hasPendingDatagrams())
                return OscCodec::decode(socket.receiveDatagram().data());
            // Gives the event loop a turn between looks, so that the server can read the request
            // and answer it.
            QTest::qWait(5);
        }
        return std::nullopt;
    }
    // Every datagram that arrives until none has for `quietMs`: count and bytes.
    std::pair<int, qint64> drain(int quietMs = 300)
    {
        int count = 0;
        qint64 bytes = 0;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            while (socket.hasPendingDatagrams()) {
                bytes += socket.receiveDatagram().data().size();
                ++count;
                // Each datagram starts the quiet period again, so the call lasts as long as
                // traffic keeps coming plus `quietMs`. With the default, a single answer after 50
                // ms ends it at about 350 ms.
                quiet.restart();
            }
            QTest::qWait(5);
        }
        return {count, bytes};
    }
};

// Blocks until oscsend has exited, without running the event loop. The message then waits in the
// server's socket, so a test has to follow with QTRY_COMPARE or another wait. The result is the
// exit code, or negative if the program could not run.
int oscsend(const QStringList &target, const QStringList &message)
{
    return QProcess::execute(QStringLiteral("oscsend"), target + message);
}

// Host and port are the first two arguments of oscsend; the test of the private socket passes a
// single URL in their place.
QStringList udp(quint16 port)
{
    return {QStringLiteral("127.0.0.1"), QString::number(port)};
}

// A Unix datagram socket of the test's own bound to a path, as a local
// program of this user has one for answers over the private socket.
class UnixClient
{
public:
    // The socket is bound to a path because an unbound datagram sender has no address that an
    // answer could go to.
    explicit UnixClient(const QString &serverPath) : m_server(serverPath)
    {
        m_path = m_dir.filePath(QStringLiteral("client"));
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // qstrncpy() cuts a path that is too long and still ends it with a zero, so the field
        // cannot overflow.
        qstrncpy(address.sun_path, m_path.toLocal8Bit().constData(), sizeof address.sun_path);
        // A constructor cannot fail the test by itself, so a failed bind is just logged; the
        // missing answers show it later.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            qWarning("cannot bind %s: %s", address.sun_path, qPrintable(qt_error_string(errno)));
    }
    ~UnixClient() { ::close(m_fd); }
    bool send(const QString &path, const QVariantList &args = {})
    {
        // No token is added here, unlike in OscClient::send().
        const QByteArray bytes = OscCodec::encode(path, args);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, m_server.toLocal8Bit().constData(), sizeof address.sun_path);
        return ::sendto(m_fd, bytes.constData(), size_t(bytes.size()), 0,
                        reinterpret_cast<sockaddr *>(&address), sizeof address)
            == bytes.size();
    }
    std::optional<OscCodec::Message> next(int ms = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        char buffer[2048];
        while (clock.elapsed() < ms) {
            // MSG_DONTWAIT returns at once with -1 when nothing is there; a blocking recv() would
            // stop the event loop and with it the answer.
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                return OscCodec::decode(QByteArray(buffer, int(n)));
            QTest::qWait(5);
        }
        return std::nullopt;
    }

private:
    // Holds the client's socket file. The destructor's body closes the descriptor before this
    // member removes the folder.
    QTemporaryDir m_dir;
    QString m_server;
    QString m_path;
    int m_fd = -1;
};

} // namespace

// Each test gets a new device, access, hub and server from init(). The server runs in the test's
// own process, so tests can change the device directly, read the server's counters and compare
// both with what a client hears.
class TstOscServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oscsendSetsAndOscdumpHearsTheEcho();
    void twoSubscribersHearAThirdClient();
    void answersQueries();
    void replies_data();
    void replies();
    void tokenInEveryMessage();
    void guessingIsLimited();
    void privateSocketNeedsNoToken();
    void burstNeverStopsReading();
    void floodIsBounded();
    void dumpOnlyToSubscribersAndBounded();
    void limiterTableIsBounded();
    void subscriptionsExpireAndAreCappedPerHost();
    void subscriberEndsWithTheDevicesValues_data();
    void subscriberEndsWithTheDevicesValues();
    void silencedBySoloIsAValueOfItsOwn();
    void namesAreAddresses_data();
    void namesAreAddresses();
    void namesAreSetAndReported_data();
    void namesAreSetAndReported();
    void subscribersHearRenames();

private:
    // Also called again by tests that need the network setting on; it takes down the server that
    // init() started.
    void startServer(bool network);
    OscClient *client(const QHostAddress &host = QHostAddress(QHostAddress::LocalHost));

    // Declared in order of dependence: the hub points at the device's setup, the server at the hub
    // and the access. Destruction runs the other way, so no pointer outlives its object.
    std::unique_ptr<RemoteDeviceFixture> m_device;
    std::unique_ptr<RemoteAccess> m_access;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<OscRemoteServer> m_osc;
    // Held by pointer so that the addresses given out by client() stay good when the vector grows.
    std::vector<std::unique_ptr<OscClient>> m_clients;
};

void TstOscServer::initTestCase()
{
    // Checked once up front: a failure in initTestCase() ends the run with one clear message,
    // where each test would otherwise time out on its own.
    if (QStandardPaths::findExecutable(QStringLiteral("oscsend")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("oscdump")).isEmpty())
        QFAIL("oscsend and oscdump (Debian's liblo-tools) are needed");
}

void TstOscServer::init()
{
    m_device = std::make_unique<RemoteDeviceFixture>();
    startServer(false);
}

void TstOscServer::cleanup()
{
    // Takedown goes from the users to what they use. The device must go last, since the hub was
    // given its setup.
    m_clients.clear();
    m_osc.reset();
    m_hub.reset();
    m_access.reset();
    m_device.reset();
}

void TstOscServer::startServer(bool network)
{
    // Clients hold a copy of the old port and token, so they are dropped along with the server.
    // The server must be gone before m_access is replaced, because it holds a plain pointer to it.
    m_clients.clear();
    m_osc.reset();
    m_hub.reset();
    m_access = std::make_unique<RemoteAccess>();
    m_access->setNetworkEnabled(network);
    m_hub = std::make_unique<RemoteHub>(m_device->setup.get());
    m_osc = std::make_unique<OscRemoteServer>(m_hub.get(), m_access.get());
    // Loopback even with the network on: the tests talk to nothing else.
    QVERIFY(m_osc->listen(QHostAddress::LocalHost, 0));
}

// The pointer belongs to m_clients and is good until cleanup() or the next startServer(). Port and
// token are copied now, so the server must already be listening.
OscClient *TstOscServer::client(const QHostAddress &host)
{
    m_clients.push_back(std::make_unique<OscClient>(m_osc->port(), m_access->token(), host));
    return m_clients.back().get();
}

void TstOscServer::oscsendSetsAndOscdumpHearsTheEcho()
{
    OscDump dump;
    QVERIFY(dump.started());
    QVERIFY(dump.listening());
    const QString token = m_access->token();
    // "is" gives oscsend the argument types: an integer, then the token as a string. The port is
    // named because oscsend exits at once; changes have to go to oscdump's port, not to the
    // sender's.
    QCOMPARE(oscsend(udp(m_osc->port()), {"/subscribe", "is", QString::number(dump.port()), token}),
             0);
    QVERIFY(dump.received(QStringLiteral("/subscribed i %1").arg(dump.port())));

    QCOMPARE(oscsend(udp(m_osc->port()), {"/mix/1/input/ANLG1/fader", "is", "90", token}), 0);
    // Parameter 16, channel 0 is ANLG1's fader in mix 1, here and in the tests below.
    QTRY_COMPARE(m_device->get(16, 0), 90);
    // A fader is reported as a float in dB, the device's integer and a text, hence "fis". The
    // device value 103 checked next is 0 dB.
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis")));

    // A change on the device reaches the subscriber, with the level in dB.
    m_device->set(16, 0, 103);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG1/fader fis 0.000000 103 \"0.00\"")));

    // A level in dB as a float.
    QCOMPARE(oscsend(udp(m_osc->port()), {"/mix/1/input/ANLG1/fader", "fs", "6", token}), 0);
    // The same address takes two units: the integer 90 above was a device value, while the float 6
    // is a level in dB and gives 127.
    QTRY_COMPARE(m_device->get(16, 0), 127);
}

void TstOscServer::twoSubscribersHearAThirdClient()
{
    OscDump first;
    OscDump second;
    QVERIFY(first.started() && second.started());
    QVERIFY(first.listening() && second.listening());
    const QString token = m_access->token();
    QCOMPARE(
        oscsend(udp(m_osc->port()), {"/subscribe", "is", QString::number(first.port()), token}), 0);
    QCOMPARE(
        oscsend(udp(m_osc->port()), {"/subscribe", "is", QString::number(second.port()), token}),
        0);
    QVERIFY(first.received(QStringLiteral("/subscribed")));
    QVERIFY(second.received(QStringLiteral("/subscribed")));
    // Two ports of one host count as two subscribers.
    QTRY_COMPARE(m_osc->subscriberCount(), 2);

    // The device's switch runs the other way round from the address: mute 1 ("On") is stored as 0.
    QCOMPARE(oscsend(udp(m_osc->port()), {"/mix/2/input/ANLG3/mute", "is", "1", token}), 0);
    QTRY_COMPARE(m_device->get(12, 2), 0);
    const QString echo = QStringLiteral("/mix/2/input/ANLG3/mute is 1 \"On\"");
    QVERIFY(first.received(echo));
    QVERIFY(second.received(echo));

    // The port tells which subscription ends; the sender's own port is a new one in each oscsend
    // run.
    QCOMPARE(
        oscsend(udp(m_osc->port()), {"/unsubscribe", "is", QString::number(second.port()), token}),
        0);
    QTRY_COMPARE(m_osc->subscriberCount(), 1);
}

void TstOscServer::answersQueries()
{
    // Parameter 49, channel 0 is the master of mix 2.
    m_device->set(49, 0, 77);
    OscClient *c = client();
    c->send(QStringLiteral("/mix/2/master"));
    auto answer = c->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/mix/2/master"));
    // Argument 0 is the level in dB; the device's own value is argument 1.
    QCOMPARE(answer->arguments.value(1).toInt(), 77);

    // The second way to ask: the address travels as an argument of /query, and the answer comes
    // under that address, not under /query.
    c->send(QStringLiteral("/query"), {QStringLiteral("/phones/1/source")});
    answer = c->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/phones/1/source"));

    // /dump is refused to a client that has not subscribed.
    c->send(QStringLiteral("/subscribe"));
    QVERIFY(c->next());
    c->send(QStringLiteral("/dump"), {4});
    // 28 inputs x 5 = 140, the DAW's 5 make 145, and the last three make 148. Reaching the count
    // leaves the loop at once; with fewer messages next() runs out of time and the comparison
    // below fails.
    int mix4 = 0;
    while (auto message = c->next()) {
        QVERIFY2(message->path.startsWith(QLatin1String("/mix/4/")), qPrintable(message->path));
        // 28 inputs x 5 and the DAW's 5 (fader, pan, mute, solo, silenced),
        // master, its mute, the reverb return
        if (++mix4 == 148)
            break;
    }
    QCOMPARE(mix4, 148);
}

// The rows go through the refusals, the clamping and the silent success of a write. The last
// column proves the effect: it is 40 wherever the device must not have changed.
void TstOscServer::replies_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantList>("arguments"); // the token is added where `token` says
    QTest::addColumn<QString>("token");          // "right", "wrong" or "" (none)
    QTest::addColumn<QString>("replyPath");
    QTest::addColumn<QString>("reply"); // the reply's text, start of
    QTest::addColumn<int>("fader");     // ANLG1's fader in mix 1 afterwards (40 before)

    const QString fader = QStringLiteral("/mix/1/input/ANLG1/fader");
    const QString error = QStringLiteral("/error");
    QTest::newRow("loopback, no token")
        << false << fader << QVariantList{5} << "" << error << "pairing token required" << 40;
    QTest::newRow("network, no token")
        << true << fader << QVariantList{5} << "" << error << "pairing token required" << 40;
    QTest::newRow("loopback, /auth s wrong")
        << false << "/auth" << QVariantList{} << "wrong" << error << "wrong pairing token" << 40;
    QTest::newRow("loopback, write, wrong token")
        << false << fader << QVariantList{5} << "wrong" << error << "wrong pairing token" << 40;
    QTest::newRow("/auth with the token") << false << "/auth" << QVariantList{} << "right"
                                          << "/paired"
                                          << "" << 40;
    // A port must fit 1 to 65535; this row and the next try one value above and one below.
    QTest::newRow("/subscribe i 70000")
        << false << "/subscribe" << QVariantList{70000} << "right" << error << "bad port" << 40;
    QTest::newRow("/subscribe i 0")
        << false << "/subscribe" << QVariantList{0} << "right" << error << "bad port" << 40;
    QTest::newRow("unknown address") << false << "/mix/9/master" << QVariantList{5} << "right"
                                     << error << "unknown address: /mix/9/master" << 40;
    QTest::newRow("/query of an unknown address")
        << false << "/query" << QVariantList{QStringLiteral("/nope")} << "right" << error
        << "unknown address: /nope" << 40;
    // With the token added, three arguments arrive. One value and the token are the most that a
    // fader takes.
    QTest::newRow("extra argument") << false << fader << QVariantList{5, 6} << "right" << error
                                    << "too many arguments: " + fader << 40;
    QTest::newRow("/dump i 9") << false << "/dump" << QVariantList{9} << "right" << error
                               << "bad value: /dump" << 40;
    QTest::newRow("text the device does not take")
        << false << fader << QVariantList{QStringLiteral("loud")} << "right" << error
        << "value not accepted: " + fader << 40;
    // 500 is beyond the fader's top, so 127 is written and the sender is told the address and the
    // value used. The next row does the same at the bottom, -3 becoming 0.
    QTest::newRow("clamped high") << false << fader << QVariantList{500} << "right"
                                  << "/clamped" << fader << 127;
    QTest::newRow("clamped low") << false << fader << QVariantList{-3} << "right"
                                 << "/clamped" << fader << 0;
    // A write that is taken as given is not acknowledged, so the row expects silence.
    QTest::newRow("in range: no reply")
        << false << fader << QVariantList{41} << "right" << QString() << QString() << 41;
}

void TstOscServer::replies()
{
    QFETCH(bool, network);
    QFETCH(QString, path);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, token);
    QFETCH(QString, replyPath);
    QFETCH(QString, reply);
    QFETCH(int, fader);

    // Replaces the server from init() with one that has the row's network setting.
    startServer(network);
    // None of the values that the rows write is 40, so any write that gets through shows at the
    // end.
    m_device->set(16, 0, 40);
    OscClient *c = client();
    if (token == QLatin1String("right"))
        arguments << m_access->token();
    else if (token == QLatin1String("wrong"))
        arguments << QStringLiteral("wrong");
    // Sent raw because the row decides about the token; send() would add the right one.
    c->sendRaw(OscCodec::encode(path, arguments));
    // Where no reply is expected, half a second of silence is taken as proof; otherwise the full
    // wait applies.
    const auto answer = c->next(replyPath.isEmpty() ? 500 : 3000);
    if (replyPath.isEmpty()) {
        QVERIFY2(!answer, answer ? qPrintable(answer->path) : "");
    } else {
        QVERIFY(answer);
        QCOMPARE(answer->path, replyPath);
        if (replyPath == QLatin1String("/error")) // the manual's /error s REASON
            QCOMPARE(answer->arguments.size(), 1);
        // An empty text means that the row does not look at the arguments, as for /paired.
        if (!reply.isEmpty())
            QVERIFY2(answer->arguments.value(0).toString().startsWith(reply),
                     qPrintable(answer->arguments.value(0).toString()));
        if (replyPath == QLatin1String("/clamped")) // s ADDRESS i VALUE written
            QCOMPARE(answer->arguments.value(1).toInt(), fader);
    }
    // In the refused rows the reply has already arrived, so the message has been handled and an
    // unwanted write would be visible by now.
    QTRY_COMPARE(m_device->get(16, 0), fader);
    // No row may leave a subscription behind, the two with a bad port included.
    QCOMPARE(m_osc->subscriberCount(), 0);
}

// After /auth from one socket, neither that socket nor another on its host
// writes without the token: nothing is bound to an address.
void TstOscServer::tokenInEveryMessage()
{
    startServer(true);
    m_device->set(16, 0, 40);
    OscClient *paired = client();
    paired->send(QStringLiteral("/auth"));
    auto answer = paired->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/paired"));

    OscClient *neighbour = client();
    // Sent raw, so without the token. The two refused values 11 and 12 differ, which would tell
    // which of the sockets got through.
    neighbour->sendRaw(OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"), {11}));
    answer = neighbour->next();
    QVERIFY(answer);
    QCOMPARE(answer->arguments.value(0).toString(), QStringLiteral("pairing token required"));
    paired->sendRaw(OscCodec::encode(QStringLiteral("/mix/1/input/ANLG1/fader"), {12}));
    answer = paired->next();
    QVERIFY(answer);
    QCOMPARE(answer->arguments.value(0).toString(), QStringLiteral("pairing token required"));
    QCOMPARE(m_device->get(16, 0), 40);

    // The same socket and address as the refused 12, now with the token: the token alone makes the
    // difference.
    paired->send(QStringLiteral("/mix/1/input/ANLG1/fader"), {13});
    QTRY_COMPARE(m_device->get(16, 0), 13);
}

// Wrong tokens from one host are refused unseen after ten, the right one
// included, while another host still pairs; a thousand hosts together get
// no more than the total allows.
void TstOscServer::guessingIsLimited()
{
    OscClient *guesser = client();
    int wrong = 0;
    int tooMany = 0;
    for (int i = 0; i < 30; ++i) {
        // Guesses come from the function that makes real tokens, so they are refused for their
        // value and not for their form.
        guesser->sendRaw(OscCodec::encode(QStringLiteral("/auth"), {RemoteAccess::makeToken()}));
        const auto answer = guesser->next();
        QVERIFY(answer);
        const QString reason = answer->arguments.value(0).toString();
        // Adds 1 when the comparison holds. Of 30 guesses the first ten are judged and the other
        // 20 turned away.
        wrong += reason == QLatin1String("wrong pairing token");
        tooMany += reason.startsWith(QLatin1String("too many wrong tokens"));
    }
    QCOMPARE(wrong, 10);
    QCOMPARE(tooMany, 20);
    // Being held back applies before the token is looked at. If the right one were let through
    // here, a guesser could tell a hit in spite of the limit.
    guesser->send(QStringLiteral("/auth"));
    auto answer = guesser->next();
    QVERIFY(answer);
    QVERIFY2(answer->arguments.value(0).toString().startsWith(QLatin1String("too many")),
             "the right token is judged while the guesser is held back");

    // The count is kept per host, so another address pairs while the first is still held back.
    OscClient *other = client(QHostAddress(QStringLiteral("127.0.0.2")));
    other->send(QStringLiteral("/auth"));
    answer = other->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/paired"));

    // Many hosts: the total bounds what is judged.
    int judged = 0;
    std::vector<std::unique_ptr<OscClient>> hosts;
    for (int i = 0; i < 300; ++i) {
        hosts.push_back(std::make_unique<OscClient>(
            m_osc->port(), QString(),
            QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200))));
        hosts.back()->sendRaw(
            OscCodec::encode(QStringLiteral("/auth"), {RemoteAccess::makeToken()}));
        if (i % 40 == 39)
            QTest::qWait(2); // the server's receive queue holds a few hundred
    }
    int answered = 0;
    for (auto &host : hosts) {
        // All requests went out before this loop, so a short wait per host is enough.
        const auto reply = host->next(200);
        answered += reply ? 1 : 0;
        judged +=
            reply && reply->arguments.value(0).toString() == QLatin1String("wrong pairing token");
    }
    // Allows 30 beyond a total of 100, as the run itself takes time. The lower bound below makes
    // sure that the limit does not shut out nearly everyone.
    QVERIFY2(judged <= 100 + 30,
             qPrintable(QStringLiteral("%1 of 300 guesses judged").arg(judged)));
    QVERIFY(judged >= 50);
    QCOMPARE(answered, 300); // the others are told to wait
}

void TstOscServer::privateSocketNeedsNoToken()
{
    const QString path = m_osc->privateSocketPath();
    QVERIFY(!path.isEmpty());
    QCOMPARE(path, RemoteAccess::oscSocketPath());
    struct stat info {
    };
    // lstat() looks at the entry itself, so a link to a socket would not pass as one.
    QCOMPARE(::lstat(path.toLocal8Bit().constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // Without a token, the file's mode decides who may write: 0600 admits its owner alone.
    QCOMPARE(int(info.st_mode & 0777), 0600);

    // liblo's oscsend over the Unix socket: no token.
    m_device->set(16, 0, 40);
    // One URL replaces host and port, and the type string is "i" because no token follows.
    QCOMPARE(
        oscsend({QStringLiteral("osc.unix://") + path}, {"/mix/1/input/ANLG1/fader", "i", "70"}),
        0);
    QTRY_COMPARE(m_device->get(16, 0), 70);

    // A bound client gets its answers and its subscription over the socket.
    UnixClient local(path);
    QVERIFY(local.send(QStringLiteral("/mix/1/input/ANLG1/fader")));
    auto answer = local.next();
    QVERIFY(answer);
    QCOMPARE(answer->arguments.value(1).toInt(), 70);
    // No port is given: the subscription goes to the sender's own address, here the bound path.
    QVERIFY(local.send(QStringLiteral("/subscribe")));
    answer = local.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/subscribed"));
    m_device->set(16, 0, 71);
    answer = local.next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/mix/1/input/ANLG1/fader"));
    QCOMPARE(answer->arguments.value(1).toInt(), 71);

    // Closing has to remove the socket file too, or clients would find a path that nobody reads.
    m_osc->close();
    QVERIFY2(!QFileInfo::exists(path), "the socket file outlives the server");
}

// 2000 datagrams back to back, far past one turn's share and the socket's
// receive buffer: the server keeps reading, and answers afterwards.
void TstOscServer::burstNeverStopsReading()
{
    // Nothing runs the event loop while these are sent, so they pile up in the server's socket and
    // the kernel drops what does not fit. The number read is therefore not compared with 2000.
    OscClient *flooder = client();
    const QByteArray junk = OscCodec::encode(QStringLiteral("/mix/1/input/ANLG2/fader"), {1});
    for (int i = 0; i < 2000; ++i)
        flooder->sendRaw(junk);
    // Stays at -1 if the timer never gets its turn.
    int readWhenTimerRan = -1;
    // Notes how far the server had read when the event loop first reached this timer.
    QTimer::singleShot(0, this, [&] { readWhenTimerRan = m_osc->datagramsRead(); });
    QTest::qWait(300);
    flooder->drain(100);

    // A host of its own, so that the flooder's used-up allowance does not hide whether the server
    // still reads.
    OscClient *later = client(QHostAddress(QStringLiteral("127.0.0.3")));
    later->send(QStringLiteral("/mix/1/master"));
    const auto answer = later->next();
    QVERIFY2(answer, "no answer after the burst: the server stopped reading");
    QCOMPARE(answer->path, QStringLiteral("/mix/1/master"));
    // The event loop had its turns while the burst was being read.
    QVERIFY(readWhenTimerRan >= 0);
    // Strictly less: if the server had read the whole queue in one turn before the timer, both
    // numbers would be equal.
    QVERIFY(readWhenTimerRan < m_osc->datagramsRead());
    QTest::qWait(1500); // the flooder's own bucket refills
    // Clears late answers to the burst; otherwise next() could take one of them for the answer to
    // the new request.
    flooder->drain(50);
    flooder->send(QStringLiteral("/mix/1/master"));
    QVERIFY2(flooder->next(), "the flooder itself is never answered again");
}

// A steady flood of 3000 a second for a second: only the burst and the rate
// reach the device.
void TstOscServer::floodIsBounded()
{
    // valueChanged carries the index of the address in the book, so it is looked up once for the
    // comparison.
    const int fader = m_hub->book().find(QStringLiteral("/mix/1/input/ANLG2/fader"));
    int accepted = 0;
    connect(m_hub.get(), &RemoteHub::valueChanged, this,
            [&](int index) { accepted += index == fader; });
    OscClient *flooder = client();
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (clock.elapsed() < 1000) {
        // 30 messages every 10 ms make about 3000 a second. The value runs from 1 to 120 and
        // differs from the one before, so an accepted write is a real change and gets counted.
        for (int i = 0; i < 30; ++i, ++sent)
            flooder->send(QStringLiteral("/mix/1/input/ANLG2/fader"), {1 + sent % 120});
        QTest::qWait(10);
    }
    // Lets the server work off what is still queued; the clock is read afterwards, so this time
    // counts in the limit too.
    QTest::qWait(200);
    const double seconds = double(clock.elapsed()) / 1000.0;
    QVERIFY2(accepted >= 350, qPrintable(QStringLiteral("%1 of %2").arg(accepted).arg(sent)));
    // A burst of 400 and 200 a second after it, with 20 to spare. For 1.2 seconds that is 400 +
    // 240 + 20 = 660 of about 3000 sent.
    QVERIFY2(
        accepted <= 400 + int(200 * seconds) + 20,
        qPrintable(QStringLiteral("%1 writes of %2 in %3 s").arg(accepted).arg(sent).arg(seconds)));
}

// /dump answers only a subscribed client, and no client gets more reply
// bytes a second than its share.
void TstOscServer::dumpOnlyToSubscribersAndBounded()
{
    OscClient *stranger = client();
    // Carries the right token, so the missing subscription is the one thing left to refuse.
    const QByteArray dump = OscCodec::encode(QStringLiteral("/dump"), {m_access->token()});
    stranger->sendRaw(dump);
    const auto [strangerCount, strangerBytes] = stranger->drain();
    QCOMPARE(strangerCount, 1); // "/error s subscribe first: /dump"
    // The answer to a stranger must stay small against its request, or a short message with a
    // forged sender would bring a large reply to somebody else.
    QVERIFY2(
        strangerBytes < 4 * dump.size(),
        qPrintable(
            QStringLiteral("%1 bytes for a request of %2").arg(strangerBytes).arg(dump.size())));

    OscClient *subscriber = client();
    subscriber->send(QStringLiteral("/subscribe"));
    QVERIFY(subscriber->next());
    // The counter runs for the life of the server, so the test works with the difference.
    const qint64 before = m_osc->bytesReplied();
    for (int i = 0; i < 10; ++i)
        subscriber->sendRaw(dump);
    // The client's receive queue holds only part of a whole dump: the
    // server's own count tells what went out.
    QVERIFY(subscriber->drain().first >= 200);
    const qint64 sent = m_osc->bytesReplied() - before;
    qInfo("ten /dump requests of %d bytes: %lld bytes answered", int(dump.size()), sent);
    QVERIFY2(sent >= 20000, qPrintable(QString::number(sent))); // one whole dump
    // Ten whole dumps would be at least ten times the lower bound. Two seconds' worth of the share
    // is allowed because the drain goes on while the budget refills.
    QVERIFY2(sent <= qint64(OscRemoteServer::kReplyBytesPerSecond) * 2,
             qPrintable(QStringLiteral("%1 bytes for ten dumps").arg(sent)));
}

// More senders than the table holds evict the least recently seen one at a
// time: a flooder's empty bucket is not refilled by them.
void TstOscServer::limiterTableIsBounded()
{
    // In small bursts, reading the answers as they come (the client's receive
    // queue holds only a few hundred); the number answered.
    const auto flood = [](OscClient *from, int count) {
        int answered = 0;
        for (int i = 0; i < count; ++i) {
            from->send(QStringLiteral("/mix/1/master"));
            // After 40 messages the answers are read until 2 ms pass without one; the last drain
            // waits longer for the stragglers.
            if (i % 40 == 39)
                answered += from->drain(2).first;
        }
        return answered + from->drain(200).first;
    };
    OscClient *flooder = client();
    // 600 messages are more than the bucket holds, so part of them must stay unanswered. That
    // proves it is empty before the other senders arrive.
    const int firstAnswered = flood(flooder, 600);
    QElapsedTimer clock; // the flooder's bucket refills from here
    clock.start();
    QVERIFY2(firstAnswered >= 380 && firstAnswered <= 480,
             qPrintable(QString::number(firstAnswered)));

    // 300 new hosts with one message each fill the limiter table. All must be answered: a full
    // table makes room and does not turn newcomers away.
    std::vector<std::unique_ptr<OscClient>> others;
    for (int i = 0; i < 300; ++i) {
        others.push_back(std::make_unique<OscClient>(
            m_osc->port(), m_access->token(),
            QHostAddress(QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(1 + i % 200))));
        others.back()->send(QStringLiteral("/mix/1/master"));
        if (i % 40 == 39)
            QTest::qWait(2); // the server's receive queue holds a few hundred
    }
    int othersAnswered = 0;
    for (auto &other : others)
        othersAnswered += other->next(500) ? 1 : 0;
    QCOMPARE(othersAnswered, 300);
    // If the table were emptied as a whole when full, the flooder would come back with a new
    // bucket and have nearly all 400 answered.
    const int answered = flood(flooder, 400);
    // What the bucket can have regained since the first flood, plus 20 to spare. The clock is read
    // after the second flood, so refilling during it is covered.
    const int refill =
        int(OscClientLimits::kMessagesPerSecond * double(clock.elapsed()) / 1000.0) + 20;
    QVERIFY2(
        answered <= refill,
        qPrintable(QStringLiteral("%1 of 400 answered after 300 other senders").arg(answered)));

    // Ports of one host share the host's cap.
    std::vector<std::unique_ptr<OscClient>> ports;
    int total = 0;
    // Eight sockets with one address but different ports. Together they send 8 x 300 = 2400
    // messages.
    for (int p = 0; p < 8; ++p)
        ports.push_back(std::make_unique<OscClient>(m_osc->port(), m_access->token(),
                                                    QHostAddress(QStringLiteral("127.0.9.9"))));
    for (int i = 0; i < 300; ++i) {
        for (auto &port : ports)
            port->send(QStringLiteral("/mix/1/master"));
        // Pauses after five rounds, which is 40 datagrams, so that the server's queue does not
        // overflow.
        if (i % 5 == 4)
            QTest::qWait(2);
    }
    for (auto &port : ports)
        total += port->drain(100).first;
    // The bound is for all eight ports together: a limit kept per port would let through far more.
    // The 300 covers what refills while sending.
    QVERIFY2(total <= OscRemoteServer::kHostBurst + 300,
             qPrintable(QStringLiteral("%1 of 2400 answered on one host").arg(total)));
}

void TstOscServer::subscriptionsExpireAndAreCappedPerHost()
{
    // A host holds at most its share; another host still subscribes.
    std::vector<OscClient *> mine;
    // One client more than a host may have; the last is the one to be refused.
    for (int i = 0; i < OscRemoteServer::kSubscriptionsPerHost + 1; ++i)
        mine.push_back(client());
    for (int i = 0; i < OscRemoteServer::kSubscriptionsPerHost; ++i) {
        mine[size_t(i)]->send(QStringLiteral("/subscribe"));
        const auto answer = mine[size_t(i)]->next();
        QVERIFY(answer);
        QCOMPARE(answer->path, QStringLiteral("/subscribed"));
    }
    OscClient *oneTooMany = mine.back();
    oneTooMany->send(QStringLiteral("/subscribe"));
    auto answer = oneTooMany->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/error"));
    QVERIFY(answer->arguments.value(0).toString().startsWith(
        QLatin1String("too many subscriptions from this host")));
    // The full share of the first host must not count against another address.
    OscClient *elsewhere = client(QHostAddress(QStringLiteral("127.0.0.4")));
    elsewhere->send(QStringLiteral("/subscribe"));
    answer = elsewhere->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/subscribed"));

    // Unrenewed subscriptions end; a renewed one lasts.
    m_osc->setSubscriptionLifetime(600);
    OscClient *renewing = client(QHostAddress(QStringLiteral("127.0.0.5")));
    renewing->send(QStringLiteral("/subscribe"));
    QVERIFY(renewing->next());
    // Four renewals 300 ms apart cover 1200 ms, twice the lifetime, so this subscription would
    // have ended without them.
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(300);
        renewing->send(QStringLiteral("/subscribe"));
        QVERIFY(renewing->next());
    }
    // All the others lapse, and the renewed one alone is left.
    QTRY_COMPARE_WITH_TIMEOUT(m_osc->subscriberCount(), 1, 3000);
    // The replies to the renewals were read in the loop, so the next message must be this change.
    // The lapsed subscriber must hear nothing of it.
    m_device->set(16, 0, 99);
    answer = renewing->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/mix/1/input/ANLG1/fader"));
    QVERIFY(!elsewhere->next(300));
}

void TstOscServer::subscriberEndsWithTheDevicesValues_data()
{
    // The number of other sockets that send from the subscriber's address; with 0 the reply budget
    // is the one limit at work.
    QTest::addColumn<int>("flooders");
    // Far more change bytes in a second than a client's reply budget.
    QTest::newRow("burst of changes") << 0;
    // Other ports of the subscriber's host send ten times the host's rate
    // while the subscriber renews as often as its lifetime asks.
    QTest::newRow("host over its rate") << 8;
}

// Every change the device confirmed reaches a subscriber: after a burst and
// then quiet, the last value it heard for every changed address is the
// device's.
void TstOscServer::subscriberEndsWithTheDevicesValues()
{
    QFETCH(int, flooders);
    const QHostAddress host(QStringLiteral("127.0.0.7"));
    OscClient *subscriber = client(host);
    // Asks for 4 MiB (4 << 20), so that a change which the server did send is not lost in the
    // client's own queue and blamed on the server.
    subscriber->socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
    std::vector<OscClient *> others;
    for (int i = 0; i < flooders; ++i)
        others.push_back(client(host));
    // The loop below renews after 300 ms, inside this lifetime. A renewal that was dropped for the
    // host's rate would end the subscription and leave old values in `heard`.
    m_osc->setSubscriptionLifetime(400);
    subscriber->send(QStringLiteral("/subscribe"));
    QVERIFY(subscriber->next());

    std::vector<int> faders;
    // The first 40 faders of the book, whatever mix they belong to.
    for (int i = 0; i < m_hub->book().size() && faders.size() < 40; ++i) {
        if (m_hub->book().at(i).kind == RemoteParam::Kind::Fader)
            faders.push_back(i);
    }
    QCOMPARE(int(faders.size()), 40);
    // The last value heard for each address; later messages overwrite earlier ones, so skipped
    // values in between do no harm.
    QHash<QString, int> heard;
    const auto listen = [&] {
        while (subscriber->socket.hasPendingDatagrams()) {
            const auto message = OscCodec::decode(subscriber->socket.receiveDatagram().data());
            // A fader's report has three arguments and the device's value is the second. Replies
            // such as /subscribed do not have that form and are passed over.
            if (message && message->arguments.size() == 3)
                heard[message->path] = message->arguments.at(1).toInt();
        }
    };
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer renewed;
    renewed.start();
    int changes = 0;
    for (int round = 0; clock.elapsed() < 2000; ++round) {
        for (OscClient *other : others) {
            // Eight flooders with ten messages each make 80 datagrams a round.
            for (int i = 0; i < 10; ++i)
                other->send(QStringLiteral("/auth"));
        }
        if (renewed.elapsed() >= 300) {
            subscriber->send(QStringLiteral("/subscribe"));
            renewed.restart();
        }
        for (size_t k = 0; k < faders.size(); ++k, ++changes) {
            const RemoteParam &param = m_hub->book().at(faders[k]);
            // Gives neighbours different values and moves each fader by 7 a round: round 1, k = 3
            // gives 10, and round 18, k = 5 gives 131 % 128 = 3.
            m_device->set(param.id, param.channel, int((size_t(round) * 7 + k) % 128));
        }
        QTest::qWait(20);
        listen();
    }
    // Checks the test itself: counting 40 bytes for a change, the two seconds must have produced
    // more than the reply budget allows. Otherwise nothing had to be held back and the result
    // would prove little.
    QVERIFY2(changes * 40 > OscRemoteServer::kReplyBytesPerSecond * 2,
             qPrintable(QString::number(changes)));
    // The quiet time in which the server has to deliver the last values it held back.
    QTest::qWait(300);
    listen();

    // Collects all differences, so that a failure shows whether one address or many were missed. A
    // heard value of -1 means that none ever arrived.
    QStringList stale;
    for (int index : faders) {
        const RemoteParam &param = m_hub->book().at(index);
        const int device = m_device->get(param.id, param.channel);
        if (heard.value(param.address, -1) != device)
            stale << QStringLiteral("%1: heard %2, device %3")
                         .arg(param.address)
                         .arg(heard.value(param.address, -1))
                         .arg(device);
    }
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1String("; "))));
}

// A solo keeps the mix's other inputs off: each says so under .../silenced,
// to subscribers as it changes and to a query, apart from an input the user
// had muted before; the value cannot be written.
void TstOscServer::silencedBySoloIsAValueOfItsOwn()
{
    OscDump dump;
    QVERIFY(dump.started());
    QVERIFY(dump.listening());
    const QString token = m_access->token();
    const QStringList server = udp(m_osc->port());
    QCOMPARE(oscsend(server, {"/subscribe", "is", QString::number(dump.port()), token}), 0);
    QVERIFY(dump.received(QStringLiteral("/subscribed")));

    const RemoteAddressBook &book = m_hub->book();
    // Reads the device behind an OSC address, with the ids taken from the book.
    const auto deviceValue = [&](const QString &address) {
        const RemoteParam &param = book.at(book.find(address));
        return m_device->get(param.id, param.channel);
    };
    OscClient *c = client();
    // Returns -1 when the answer is missing or comes under another path, such as /error, so that a
    // refusal cannot pass for the value 0. This client does not subscribe; otherwise a change
    // could arrive in place of the answer.
    const auto asked = [c](const QString &address) {
        c->send(address);
        const auto answer = c->next();
        return answer && answer->path == address ? answer->arguments.value(0).toInt() : -1;
    };
    QCOMPARE(asked(QStringLiteral("/mix/1/input/ANLG2/silenced")), 0);

    // ANLG3 muted by the user, then ANLG1 soloed.
    QCOMPARE(oscsend(server, {"/mix/1/input/ANLG3/mute", "is", "1", token}), 0);
    QTRY_COMPARE(deviceValue(QStringLiteral("/mix/1/input/ANLG3/mute")), 0);
    QCOMPARE(oscsend(server, {"/mix/1/input/ANLG1/solo", "is", "1", token}), 0);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG2/silenced is 1 \"On\"")));
    QVERIFY(dump.received(QStringLiteral("/mix/1/daw/silenced is 1 \"On\"")));
    // The device has no separate state for this: the solo switches ANLG2 off through its mute,
    // which is 0 just as for ANLG3. The /silenced address tells the two apart.
    QCOMPARE(deviceValue(QStringLiteral("/mix/1/input/ANLG2/mute")), 0);

    QCOMPARE(asked(QStringLiteral("/mix/1/input/ANLG2/silenced")), 1);
    QCOMPARE(asked(QStringLiteral("/mix/1/input/ANLG1/silenced")), 0); // the soloed one
    QCOMPARE(asked(QStringLiteral("/mix/1/input/ANLG3/silenced")), 0); // muted by the user
    QCOMPARE(asked(QStringLiteral("/mix/2/input/ANLG2/silenced")), 0); // another mix

    // Writing it is refused and changes nothing, whatever the value's type.
    const QString silenced = QStringLiteral("/mix/1/input/ANLG2/silenced");
    // An integer, a text and a boolean are encoded differently; none of them may slip past the
    // check for read-only addresses.
    for (const QVariant &value : {QVariant(0), QVariant(QStringLiteral("off")), QVariant(false)}) {
        c->send(silenced, {value});
        const auto answer = c->next();
        QVERIFY(answer);
        QCOMPARE(answer->path, QStringLiteral("/error"));
        QCOMPARE(answer->arguments.value(0).toString(),
                 QStringLiteral("read-only (the mix's solos set it): ") + silenced);
    }
    QCOMPARE(deviceValue(QStringLiteral("/mix/1/input/ANLG2/mute")), 0);
    QCOMPARE(asked(silenced), 1);

    // Releasing the solo brings ANLG2 back; ANLG3 stays muted.
    dump.forget();
    // The output was forgotten first, so the checks below see just what the release causes.
    QCOMPARE(oscsend(server, {"/mix/1/input/ANLG1/solo", "is", "0", token}), 0);
    QVERIFY(dump.received(QStringLiteral("/mix/1/input/ANLG2/silenced is 0 \"Off\"")));
    QCOMPARE(deviceValue(QStringLiteral("/mix/1/input/ANLG2/mute")), 1);
    QCOMPARE(deviceValue(QStringLiteral("/mix/1/input/ANLG3/mute")), 0);
    // ANLG3 was off before the solo and stays off after it, so its /silenced never changes and
    // must not be reported.
    QVERIFY(!dump.received(QStringLiteral("ANLG3/silenced"), 300));
}
// A name may stand where a device key does. A row with id 0 expects the error for an unknown
// address.
void TstOscServer::namesAreAddresses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("id");      // the parameter the write reaches; 0: none
    QTest::addColumn<int>("channel"); // its parameter channel

    // ANLG 1 is "Kick", ANLG 2 and ANLG 3 both "Twin", MIX 2 "Drummer",
    // ANLG 4 "ANLG1" (a device key wins over a name).
    QTest::newRow("input by name") << "/mix/1/input/Kick/fader" << 16 << 0;
    QTest::newRow("input by name, other mix") << "/mix/2/input/Kick/fader" << 17 << 0;
    QTest::newRow("mix by name") << "/mix/Drummer/input/Kick/fader" << 17 << 0;
    QTest::newRow("mix by name, its master") << "/mix/Drummer/master" << 49 << 0;
    // ANLG 4 bears the name "ANLG1" as well; the write must still reach channel 0, the real ANLG1.
    QTest::newRow("device key beside the name") << "/mix/1/input/ANLG1/fader" << 16 << 0;
    QTest::newRow("send by name") << "/input/Kick/send" << 20 << 0;
    // A shared name is refused: writing to either of the two would be a guess.
    QTest::newRow("a name two share") << "/mix/1/input/Twin/fader" << 0 << 0;
    QTest::newRow("case matters") << "/mix/1/input/kick/fader" << 0 << 0;
    QTest::newRow("a mix name is no input") << "/mix/1/input/Drummer/fader" << 0 << 0;
}

void TstOscServer::namesAreAddresses()
{
    QFETCH(QString, path);
    QFETCH(int, id);
    QFETCH(int, channel);

    ChannelNames *names = m_device->setup->channelNames();
    // rename() returns the reason for a refusal, so an empty text means success. Inputs count from
    // 0, and so do mixes: keyOfMix(1) is MIX 2.
    QVERIFY(names->rename(0, QStringLiteral("Kick")).isEmpty());
    QVERIFY(names->rename(1, QStringLiteral("Twin")).isEmpty());
    QVERIFY(names->rename(2, QStringLiteral("Twin")).isEmpty());
    QVERIFY(names->rename(3, QStringLiteral("ANLG1")).isEmpty());
    QVERIFY(names->rename(NameBook::keyOfMix(1), QStringLiteral("Drummer")).isEmpty());
    // Starts from a known 10, so that the 20 below can come from the write alone.
    if (id)
        m_device->set(quint16(id), quint16(channel), 10);
    OscClient *c = client();
    c->send(path, {20});
    if (!id) {
        const auto answer = c->next();
        QVERIFY(answer);
        QCOMPARE(answer->path, QStringLiteral("/error"));
        QVERIFY2(answer->arguments.value(0).toString().startsWith(QLatin1String("unknown address")),
                 qPrintable(answer->arguments.value(0).toString()));
        return;
    }
    QTRY_COMPARE(m_device->get(quint16(id), quint16(channel)), 20);
    // ANLG 4 named "ANLG1" was not written.
    QVERIFY(m_device->get(16, MixerParamMap::paramChannel(3)) != 20);
}

void TstOscServer::namesAreSetAndReported_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("replyPath");
    QTest::addColumn<QString>("reply"); // the first argument of the reply
    QTest::addColumn<QString>("kept");  // ANLG 1's name afterwards ("Kick" before)

    const QString name = QStringLiteral("/input/ANLG1/name");
    QTest::newRow("report") << name << QVariantList{} << name << "Kick"
                            << "Kick";
    QTest::newRow("report by name") << "/input/Kick/name" << QVariantList{} << name << "Kick"
                                    << "Kick";
    // Spaces around a name are cut off, and the reply gives the name as it was stored.
    QTest::newRow("set") << name << QVariantList{QStringLiteral(" Bass Drum ")} << name
                         << "Bass Drum"
                         << "Bass Drum";
    // An empty text is allowed and takes the name away, while one of only spaces is an error two
    // rows below.
    QTest::newRow("set empty: the device's name") << name << QVariantList{QString()} << name << ""
                                                  << "";
    // 13 characters, one more than allowed.
    QTest::newRow("too long") << name << QVariantList{QStringLiteral("ABCDEFGHIJKLM")} << "/error"
                              << "A name has at most 12 characters.: " + name << "Kick";
    QTest::newRow("only spaces") << name << QVariantList{QStringLiteral("   ")} << "/error"
                                 << "A name cannot be only spaces.: " + name << "Kick";
    QTest::newRow("control character")
        << name << QVariantList{QStringLiteral("Ki\nck")} << "/error"
        << "A name cannot contain control characters.: " + name << "Kick";
    QTest::newRow("a number") << name << QVariantList{5} << "/error"
                              << "bad value: " + name << "Kick";
    QTest::newRow("two arguments")
        << name << QVariantList{QStringLiteral("A"), QStringLiteral("B")} << "/error"
        << "too many arguments: " + name << "Kick";
    // Keys of mixes and inputs are separate: naming mix 2 must leave ANLG 1's "Kick" alone.
    QTest::newRow("mix name") << "/mix/2/name" << QVariantList{QStringLiteral("Drummer")}
                              << "/mix/2/name"
                              << "Drummer"
                              << "Kick";
    QTest::newRow("DAW name") << "/daw/name" << QVariantList{} << "/daw/name"
                              << ""
                              << "Kick";
    QTest::newRow("no such channel") << "/input/ANLG9/name" << QVariantList{} << "/error"
                                     << "unknown address: /input/ANLG9/name"
                                     << "Kick";
}

void TstOscServer::namesAreSetAndReported()
{
    QFETCH(QString, path);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, replyPath);
    QFETCH(QString, reply);
    QFETCH(QString, kept);

    ChannelNames *names = m_device->setup->channelNames();
    // Each row starts with ANLG 1 named "Kick"; this is what the "kept" column refers to.
    QVERIFY(names->rename(0, QStringLiteral("Kick")).isEmpty());
    OscClient *c = client();
    c->send(path, arguments);
    const auto answer = c->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, replyPath);
    QCOMPARE(answer->arguments.value(0).toString(), reply);
    // A name's reply carries the device's own name second, so that a client can show it when the
    // first is empty. An error has a reason in place of both.
    if (replyPath != QLatin1String("/error"))
        QCOMPARE(answer->arguments.value(1).toString(),
                 NameBook::deviceName(RemoteNames::keyOfNameAddress(replyPath)));
    QCOMPARE(names->book().name(0), kept);
}

void TstOscServer::subscribersHearRenames()
{
    OscClient *c = client();
    c->send(QStringLiteral("/subscribe"));
    QVERIFY(c->next());
    // Renamed through the setup and not by a message, as the editor would do it; the subscriber
    // must be told all the same.
    m_device->setup->channelNames()->rename(NameBook::keyOfMix(0), QStringLiteral("Front"));
    const auto answer = c->next();
    QVERIFY(answer);
    QCOMPARE(answer->path, QStringLiteral("/mix/1/name"));
    // The whole list is compared: the new name, then the device's name for the mix, and nothing
    // after them.
    QCOMPARE(answer->arguments, (QVariantList{QStringLiteral("Front"), QStringLiteral("MIX 1")}));
}

QTEST_GUILESS_MAIN(TstOscServer)
#include "tst_oscserver.moc"

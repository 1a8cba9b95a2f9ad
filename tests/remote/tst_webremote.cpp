// The phone page's server on loopback against the in-process device: the page
// and its socket with Qt's WebSocket client and with raw sockets where a
// browser would never send what an attacker does (bodies, half-sent heads,
// unmasked frames, a client that stops reading), and the refusals: no token,
// a wrong token, a foreign page or host.

#include "RemoteDeviceFixture.h"

#include "mixer/ChannelNames.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/WebRemoteServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

#include <sys/resource.h>

namespace {

// Takes the oldest message of this type out of the inbox and leaves the others in their order, so
// a later call can still find them and a test can check that nothing else came. The wait runs the
// event loop, without which neither server nor client would move. After 5 s the result is an empty
// object, so a timeout shows up as a failed comparison in the caller.
QJsonObject nextJson(QList<QJsonObject> &inbox, const QString &type)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        for (qsizetype i = 0; i < inbox.size(); ++i) {
            if (inbox[i].value(QStringLiteral("type")).toString() == type)
                return inbox.takeAt(i);
        }
        QTest::qWait(10);
    }
    return {};
}

// This process's resident memory in KiB.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line looks like "VmRSS:   51200 kB": cutting 6 characters drops the label, trimming
    // drops the padding, and the first field is the number. If the line can't be had the result is
    // -1.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A client frame as a browser sends it (masked), or unmasked as none may.
QByteArray clientFrame(const QByteArray &text, bool masked)
{
    QByteArray frame;
    // The final-fragment bit plus the text opcode: the whole message travels in one frame.
    frame.append(char(0x81));
    const char maskBit = masked ? char(0x80) : char(0);
    // The length shares its byte with the mask bit, leaving seven bits. Up to 125 fits directly;
    // 126 says that a 16-bit length follows, high byte first, so 300 bytes become 126, 0x01, 0x2c.
    // The 64-bit form is not built, so text must stay under 65536 bytes.
    if (text.size() < 126) {
        frame.append(char(maskBit | char(text.size())));
    } else {
        frame.append(char(maskBit | 126));
        frame.append(char(text.size() >> 8));
        frame.append(char(text.size() & 0xff));
    }
    if (!masked)
        return frame + text;
    // The four key bytes go out ahead of the payload in the same order in which they are applied
    // below. The server undoes the mask by the same XOR, byte i with key byte i % 4.
    const quint32 key = QRandomGenerator::global()->generate();
    const char mask[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
    frame.append(mask, 4);
    for (qsizetype i = 0; i < text.size(); ++i)
        frame.append(char(text[i] ^ mask[i % 4]));
    return frame;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// gets its own device and server. Server and clients share the test's thread: a step that needs
// the other side to act must let events run, which is why the tests use qWait() and the QTRY
// macros.
class TstWebRemote : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageRequests_data();
    void pageRequests();
    void largeBodyIsNeverRead();
    void halfSentHeadsAreBoundedAndTimedOut();
    void connectionsStayUnderTheDescriptorLimit();
    void webSocketFollowsAndWrites();
    void pageHearsNamesAndColours();
    void webSocketAdmission_data();
    void webSocketAdmission();
    void wrongTokensAreLimited();
    void clientFrames_data();
    void clientFrames();
    void clientThatStopsReadingIsCutOff();
    void webSocketOversizeAndFlood();

private:
    void startServer(bool network);
    // Follows the current server's port, so it has to be asked again after startServer().
    QByteArray hostField() const { return "127.0.0.1:" + QByteArray::number(m_web->port()); }
    QByteArray exchange(const QByteArray &request);
    // A raw socket through the upgrade with the real token; false if refused.
    bool rawUpgrade(QTcpSocket &socket, QByteArray &afterHead);
    // The returned pointer is borrowed: m_sockets owns the socket until cleanup().
    QWebSocket *openSocket(const QString &token, const QByteArray &origin,
                           QList<QJsonObject> &inbox);

    // Declared in order of dependence: the hub is built on the device's setup, the server on the
    // hub and the access object, and the sockets talk to the server. Destruction in reverse order
    // keeps the raw pointers between them valid.
    std::unique_ptr<RemoteDeviceFixture> m_device;
    std::unique_ptr<RemoteAccess> m_access;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<WebRemoteServer> m_web;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
};

void TstWebRemote::init()
{
    m_device = std::make_unique<RemoteDeviceFixture>();
    startServer(false);
}

void TstWebRemote::cleanup()
{
    // Clients go first, then each object before the ones it was given pointers to.
    m_sockets.clear();
    m_web.reset();
    m_hub.reset();
    m_access.reset();
    m_device.reset();
}

// Called by init() and again by tests that need the network setting or another descriptor limit.
// It listens on port 0, so the system picks a free port, and it makes a new access object: read
// the port and the token only after this call.
void TstWebRemote::startServer(bool network)
{
    // The old server and hub must be gone before m_access is replaced, because the old server was
    // handed a pointer to the old access object.
    m_web.reset();
    m_hub.reset();
    m_access = std::make_unique<RemoteAccess>();
    m_access->setNetworkEnabled(network);
    m_hub = std::make_unique<RemoteHub>(m_device->setup.get());
    m_web = std::make_unique<WebRemoteServer>(m_hub.get(), m_access.get());
    // Loopback even with the network on: the tests talk to nothing else.
    QVERIFY(m_web->listen(QHostAddress::LocalHost, 0));
}

// Sends one request and collects the reply until the server closes the connection. If the server
// keeps it open, the call lasts the full 5 s and returns what has come so far; if connecting
// fails, the reply is empty.
QByteArray TstWebRemote::exchange(const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_web->port());
    // Blocking here is fine although the server shares the thread: the system completes a loopback
    // connection from the listen queue before the server accepts it.
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(request);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // The server runs on this thread: wait with its events running.
    while (clock.elapsed() < 5000 && socket.state() == QAbstractSocket::ConnectedState) {
        QTest::qWait(10);
        reply += socket.readAll();
    }
    // Data already received stays readable after a disconnect, so a last read picks up whatever
    // the loop left.
    return reply + socket.readAll();
}

bool TstWebRemote::rawUpgrade(QTcpSocket &socket, QByteArray &afterHead)
{
    socket.connectToHost(QHostAddress::LocalHost, m_web->port());
    if (!socket.waitForConnected(3000))
        return false;
    socket.write(
        "GET /ws?token=" + m_access->token().toLatin1() + " HTTP/1.1\r\nHost: " + hostField()
        + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // Reads only until the blank line that ends the reply's head, so the caller decides whether
    // anything more is read from the socket.
    while (!reply.contains("\r\n\r\n") && clock.elapsed() < 3000) {
        QTest::qWait(10);
        reply += socket.readAll();
    }
    const qsizetype end = reply.indexOf("\r\n\r\n");
    // The first frames can arrive in the same read as the head. They are handed over, not dropped:
    // with the blank line found at index 120, they begin at 124.
    afterHead = end < 0 ? QByteArray() : reply.mid(end + 4);
    // Status 101 tells only that the handshake went through. A bad token is refused by a message
    // after it, so callers also wait for clientCount() to rise.
    return reply.startsWith("HTTP/1.1 101");
}

QWebSocket *TstWebRemote::openSocket(const QString &token, const QByteArray &origin,
                                     QList<QJsonObject> &inbox)
{
    // The constructor's argument is the origin that the handshake will claim.
    auto socket = std::make_unique<QWebSocket>(QString::fromLatin1(origin));
    QWebSocket *raw = socket.get();
    // Connected before open(), so the first message can't be missed. Text that isn't a JSON object
    // is stored as an empty object, whose type matches no search.
    connect(raw, &QWebSocket::textMessageReceived, this, [&inbox](const QString &text) {
        inbox.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    // An empty token leaves the parameter out altogether, which is the "no token" case.
    const QString query = token.isEmpty() ? QString() : QStringLiteral("?token=") + token;
    // Returns at once; the handshake proceeds only when the caller lets events run.
    raw->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws%2").arg(m_web->port()).arg(query)));
    m_sockets.push_back(std::move(socket));
    return raw;
}

void TstWebRemote::pageRequests_data()
{
    QTest::addColumn<QByteArray>("request"); // HOST stands for the page's own Host field
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("contains");

    // Asks the server to close after its reply, which lets exchange() return without running into
    // its time limit. It also ends the head, so rows with a body append it after this.
    const QByteArray end = "Connection: close\r\n\r\n";
    QTest::newRow("page") << "GET / HTTP/1.1\r\nHost: HOST\r\n" + end << QByteArray("200")
                          << QByteArray("ctrlDesk KX460 Remote");
    QTest::newRow("script") << "GET /remote.js HTTP/1.1\r\nHost: HOST\r\n" + end
                            << QByteArray("200") << QByteArray("new WebSocket");
    QTest::newRow("style") << "GET /remote.css HTTP/1.1\r\nHost: HOST\r\n" + end
                           << QByteArray("200") << QByteArray("--mute");
    QTest::newRow("icon") << "GET /favicon.ico HTTP/1.1\r\nHost: HOST\r\n" + end
                          << QByteArray("200") << QByteArray("Content-Type: image/x-icon");
    QTest::newRow("unknown path") << "GET /etc/passwd HTTP/1.1\r\nHost: HOST\r\n" + end
                                  << QByteArray("404") << QByteArray();
    // A foreign site whose name was pointed at 127.0.0.1 sends its own name.
    QTest::newRow("foreign host") << "GET / HTTP/1.1\r\nHost: evil.example:8460\r\n" + end
                                  << QByteArray("403") << QByteArray();
    QTest::newRow("host with a user part") << "GET / HTTP/1.1\r\nHost: HOST@evil.example\r\n" + end
                                           << QByteArray("403") << QByteArray();
    QTest::newRow("no host") << "GET / HTTP/1.1\r\n" + end << QByteArray("403") << QByteArray();
    // Four bytes are enough for a refusal, so it is the presence of a body that counts and not its
    // size.
    QTest::newRow("body") << "POST / HTTP/1.1\r\nHost: HOST\r\nContent-Length: 4\r\n" + end + "abcd"
                          << QByteArray("413") << QByteArray();
    // Carries no Content-Length, so the body has to be recognised by its transfer encoding.
    QTest::newRow("chunked body")
        << "POST / HTTP/1.1\r\nHost: HOST\r\nTransfer-Encoding: chunked\r\n" + end + "4\r\nabcd\r\n"
        << QByteArray("413") << QByteArray();
    QTest::newRow("other method") << "DELETE / HTTP/1.1\r\nHost: HOST\r\n" + end
                                  << QByteArray("405") << QByteArray();
    QTest::newRow("huge head") << "GET / HTTP/1.1\r\nHost: HOST\r\nX-Pad: " + QByteArray(20000, 'x')
            + "\r\n" + end << QByteArray("431")
                               << QByteArray();
    // The length is given because the fifth byte is zero: taken as a C string, the request would
    // end after four bytes.
    QTest::newRow("not http") << QByteArray("\x16\x03\x01\x02\x00\x01\r\n\r\n", 10)
                              << QByteArray("400") << QByteArray();
}

void TstWebRemote::pageRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, contains);
    // Done here because the rows are built before init() has started a server and its port is
    // known. The match is case-sensitive, so the field name "Host" stays as it is.
    request.replace("HOST", hostField());
    const QByteArray reply = exchange(request);
    QVERIFY2(reply.startsWith("HTTP/1.1 " + status), reply.left(80).constData());
    if (!contains.isEmpty())
        QVERIFY2(reply.contains(contains), reply.left(400).constData());
    // A refusal must carry nothing of the page, whose title holds this word.
    if (status != "200")
        QVERIFY(!reply.contains("ctrlDesk"));
}

void TstWebRemote::largeBodyIsNeverRead()
{
    // A 2 GiB upload announced, and as much of it sent as the server takes.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_web->port());
    QVERIFY(socket.waitForConnected(3000));
    const qint64 before = residentKiB();
    // Announces 2147483648 bytes, which is 2 GiB and one more than a signed 32-bit integer holds.
    socket.write("POST / HTTP/1.1\r\nHost: " + hostField()
                 + "\r\nContent-Length: 2147483648\r\n\r\n");
    const QByteArray chunk(1 << 20, 'x');
    qint64 sent = 0;
    QElapsedTimer clock;
    clock.start();
    // Ends at 512 MiB sent, after 15 s, or as soon as the server hangs up, whichever comes first.
    while (sent < (qint64(512) << 20) && clock.elapsed() < 15000
           && socket.state() == QAbstractSocket::ConnectedState) {
        // Client and server share the process, so the client's own backlog counts in the
        // measurement. Adding a chunk only when less than 1 MiB is waiting keeps that backlog
        // below 2 MiB.
        if (socket.bytesToWrite() < chunk.size()) {
            socket.write(chunk);
            sent += chunk.size();
        }
        QTest::qWait(1);
    }
    QCoreApplication::processEvents();
    const qint64 grown = residentKiB() - before;
    qInfo("sent %lld MiB, memory grew by %lld KiB", sent >> 20, grown);
    // 64 MiB is far above the client's backlog and far below the 512 MiB that may be sent, so a
    // server that stored the body would stand out.
    QVERIFY2(grown < qint64(64) * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
    QTRY_VERIFY_WITH_TIMEOUT(socket.state() != QAbstractSocket::ConnectedState, 5000);
    QTRY_COMPARE(m_web->connectionCount(), 0);
}

void TstWebRemote::halfSentHeadsAreBoundedAndTimedOut()
{
    // Connections that begin a request and never finish it (a slowloris).
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_web->port());
        // Written before the connection is up; the socket queues it until then. The head stops
        // inside a field, with no blank line, so the request stays incomplete.
        socket->write("GET / HTTP/1.1\r\nHost: " + hostField() + "\r\nX-Slow: ");
        held.push_back(std::move(socket));
        QTest::qWait(2);
    }
    // Counts from the client's side, while connectionCount() gives the server's view; both have to
    // keep to the limit.
    auto open = [&held] {
        return std::count_if(held.begin(), held.end(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::ConnectedState;
        });
    };
    // Gives the server time to turn away the surplus and the clients time to notice.
    QTest::qWait(1000);
    QVERIFY2(open() <= WebRemoteServer::kMaxConnectionsPerHost,
             qPrintable(QStringLiteral("%1 held open").arg(open())));
    QVERIFY(m_web->connectionCount() <= WebRemoteServer::kMaxConnectionsPerHost);
    // Each times out a few seconds after it began.
    QTRY_VERIFY_WITH_TIMEOUT(open() == 0, 8000);
    QTRY_COMPARE(m_web->connectionCount(), 0);
    // The timed-out connections must have given their places back: an ordinary request from the
    // same host is answered again.
    const QByteArray reply =
        exchange("GET / HTTP/1.1\r\nHost: " + hostField() + "\r\nConnection: close\r\n\r\n");
    QVERIFY2(reply.startsWith("HTTP/1.1 200"), reply.left(60).constData());
}

void TstWebRemote::connectionsStayUnderTheDescriptorLimit()
{
    // Under a low descriptor limit the server keeps to what the limit leaves
    // after the editor's reserve, whoever connects.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // Only the soft limit is lowered. The hard one stays, so the saved value can be put back
    // without privileges. The reserve plus 24 leaves a budget of exactly 24.
    low.rlim_cur = WebRemoteServer::kReservedDescriptors + 24;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    startServer(false);
    // Restored before the next check, so that its failure can't leave later tests under the low
    // limit, and before the 40 clients below need descriptors of their own. The budget taken at
    // the start stays at 24.
    setrlimit(RLIMIT_NOFILE, &saved);
    QCOMPARE(m_web->connectionBudget(), 24);

    std::vector<std::unique_ptr<QTcpSocket>> held;
    // Forty clients against a budget of 24: at least 16 have to be turned away.
    for (int i = 0; i < 40; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, m_web->port());
        socket->write("GET / HTTP/1.1\r\n");
        held.push_back(std::move(socket));
        QTest::qWait(2);
    }
    QTest::qWait(500);
    const auto open = std::count_if(held.begin(), held.end(), [](const auto &socket) {
        return socket->state() == QAbstractSocket::ConnectedState;
    });
    QVERIFY2(open <= 24, qPrintable(QStringLiteral("%1 held open").arg(open)));
    // Both sides must agree, or the server would be counting connections that are already closed.
    QCOMPARE(m_web->connectionCount(), int(open));
}

void TstWebRemote::webSocketFollowsAndWrites()
{
    QList<QJsonObject> inbox;
    openSocket(m_access->token(), QByteArray(), inbox);
    // The full state comes unasked once the client is admitted: the inputs in order, and the
    // values keyed by address.
    const QJsonObject state = nextJson(inbox, QStringLiteral("state"));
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
    QWebSocket *socket = m_sockets.back().get();

    socket->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/3/input/ANLG2/pan","value":-8})"));
    // The second number is the input's place counted from zero, so ANLG2 is 1. The first picks the
    // mix and the kind of control, here the pan of mix 3.
    QTRY_COMPARE(m_device->get(23, 1), -8);
    // The writer hears its own change back, with the text to show: -8 reads "L8".
    QJsonObject echo = nextJson(inbox, QStringLiteral("value"));
    QCOMPARE(echo.value(QStringLiteral("address")).toString(),
             QStringLiteral("/mix/3/input/ANLG2/pan"));
    QCOMPARE(echo.value(QStringLiteral("text")).toString(), QStringLiteral("L8"));

    // A change made on the device and not by a client must reach the page too.
    m_device->set(48, 0, 0);
    echo = nextJson(inbox, QStringLiteral("value"));
    QCOMPARE(echo.value(QStringLiteral("address")).toString(), QStringLiteral("/mix/1/master"));
    QCOMPARE(echo.value(QStringLiteral("value")).toInt(), 0);

    // Neither error ends the connection: the second bad message is answered on the same socket as
    // the first.
    socket->sendTextMessage(QStringLiteral(R"({"type":"set","address":"/nowhere","value":1})"));
    QCOMPARE(nextJson(inbox, QStringLiteral("error")).value(QStringLiteral("reason")).toString(),
             QStringLiteral("unknown address"));
    socket->sendTextMessage(QStringLiteral("not json"));
    QCOMPARE(nextJson(inbox, QStringLiteral("error")).value(QStringLiteral("reason")).toString(),
             QStringLiteral("malformed message"));
}

void TstWebRemote::pageHearsNamesAndColours()
{
    // Set before the client connects, so they have to be part of the first state and not of a
    // later update.
    ChannelNames *names = m_device->setup->channelNames();
    names->rename(0, QStringLiteral("Kick"));
    names->setColour(0, 0);
    // Mixes are counted from zero here and from one in the label, so key 1 comes back as "MIX 2".
    names->rename(NameBook::keyOfMix(1), QStringLiteral("Drummer"));
    QList<QJsonObject> inbox;
    openSocket(m_access->token(), QByteArray(), inbox);
    const QJsonObject state = nextJson(inbox, QStringLiteral("state"));
    const QJsonArray inputs = state.value(QStringLiteral("inputs")).toArray();
    // The reader text joins the given name with the channel's own label. A channel that was not
    // renamed, as the next one, shows just the label and has an empty colour.
    QCOMPARE(inputs.at(0).toObject(),
             (QJsonObject{{"key", "ANLG1"},
                          {"name", "Kick"},
                          {"reader", "Kick (ANLG 1)"},
                          {"colour", "#e05a4f"}}));
    QCOMPARE(
        inputs.at(1).toObject(),
        (QJsonObject{{"key", "ANLG2"}, {"name", "ANLG 2"}, {"reader", "ANLG 2"}, {"colour", ""}}));
    const QJsonArray mixes = state.value(QStringLiteral("mixes")).toArray();
    QCOMPARE(mixes.size(), 4);
    QCOMPARE(mixes.at(1).toObject().value(QStringLiteral("reader")).toString(),
             QStringLiteral("Drummer (MIX 2)"));
    QCOMPARE(state.value(QStringLiteral("daw")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("DAW"));

    // A rename reaches the page as a new layout.
    names->rename(NameBook::kDawKey, QStringLiteral("Playback"));
    const QJsonObject layout = nextJson(inbox, QStringLiteral("layout"));
    QCOMPARE(
        layout.value(QStringLiteral("daw")).toObject().value(QStringLiteral("name")).toString(),
        QStringLiteral("Playback"));
}

void TstWebRemote::webSocketAdmission_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("token"); // "right" for the real one
    QTest::addColumn<QByteArray>("origin");
    // "admitted", "no handshake", or the reason of the refusal
    QTest::addColumn<QString>("outcome");

    // PORT is filled in by the test once its server listens. The rows show two kinds of refusal: a
    // wrong origin fails the handshake itself, while a missing or wrong token is told in a
    // "refused" message after it.
    const QByteArray own("http://127.0.0.1:PORT");
    QTest::newRow("loopback, no token") << false << "" << own << "pairing token required";
    QTest::newRow("loopback, a program with the token")
        << false << "right" << QByteArray() << "admitted";
    QTest::newRow("loopback, the page with the token") << false << "right" << own << "admitted";
    QTest::newRow("loopback, a wrong token")
        << false << "AAAA-AAAA" << own << "wrong pairing token";
    // Browsers send the literal "null" as the origin of a sandboxed frame.
    QTest::newRow("a sandboxed frame") << false << "right" << QByteArray("null") << "no handshake";
    QTest::newRow("a foreign page")
        << false << "right" << QByteArray("http://evil.example") << "no handshake";
    // The host is right but the port differs, and an origin includes its port: another local web
    // page must not count as this one.
    QTest::newRow("a page on another port")
        << false << "right" << QByteArray("http://127.0.0.1:1") << "no handshake";
    QTest::newRow("network, no token") << true << "" << QByteArray() << "pairing token required";
    QTest::newRow("network, wrong token")
        << true << "AAAA-AAAA" << QByteArray() << "wrong pairing token";
    QTest::newRow("network, right token") << true << "right" << own << "admitted";
}

void TstWebRemote::webSocketAdmission()
{
    QFETCH(bool, network);
    QFETCH(QString, token);
    QFETCH(QByteArray, origin);
    QFETCH(QString, outcome);

    // Replaces the server from init(), so the token and the port are read only after it.
    startServer(network);
    if (token == QLatin1String("right"))
        token = m_access->token();
    origin.replace("PORT", QByteArray::number(m_web->port()));
    QList<QJsonObject> inbox;
    QWebSocket *socket = openSocket(token, origin, inbox);
    bool opened = false;
    // Still early enough after open(), as no events have run in between.
    connect(socket, &QWebSocket::connected, this, [&opened] { opened = true; });
    if (outcome == QLatin1String("admitted")) {
        QVERIFY(!nextJson(inbox, QStringLiteral("state")).isEmpty());
        return;
    }
    if (outcome == QLatin1String("no handshake")) {
        QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!opened);
        QVERIFY(inbox.isEmpty());
    } else {
        QCOMPARE(
            nextJson(inbox, QStringLiteral("refused")).value(QStringLiteral("reason")).toString(),
            outcome);
        QVERIFY(inbox.isEmpty()); // no state
        QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    }
    // Tried after either kind of refusal. (16, 0) is the control behind this address, and the
    // short wait gives a stray write time to land.
    socket->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG1/fader","value":1})"));
    QTest::qWait(100);
    QVERIFY(m_device->get(16, 0) != 1);
    QCOMPARE(m_web->clientCount(), 0);
}

void TstWebRemote::wrongTokensAreLimited()
{
    // Guesses over handshakes from one client: a few are judged, then every
    // handshake from it is refused unjudged, the right token too.
    QStringList reasons;
    // Each guess uses its own connection, so the count has to be kept per client address and not
    // per socket. Only the first and the last answer are checked, which leaves the exact limit
    // open within these 14 tries.
    for (int i = 0; i < 14; ++i) {
        QList<QJsonObject> inbox;
        openSocket(QStringLiteral("GUESS-%1").arg(i), QByteArray(), inbox);
        reasons << nextJson(inbox, QStringLiteral("refused"))
                       .value(QStringLiteral("reason"))
                       .toString();
    }
    QCOMPARE(reasons.first(), QStringLiteral("wrong pairing token"));
    QCOMPARE(reasons.last(), QStringLiteral("too many wrong tokens, try again later"));
    QList<QJsonObject> inbox;
    openSocket(m_access->token(), QByteArray(), inbox);
    QCOMPARE(nextJson(inbox, QStringLiteral("refused")).value(QStringLiteral("reason")).toString(),
             QStringLiteral("too many wrong tokens, try again later"));
    QCOMPARE(m_web->clientCount(), 0);
}

void TstWebRemote::clientFrames_data()
{
    QTest::addColumn<bool>("masked");
    QTest::newRow("masked") << true;
    QTest::newRow("unmasked") << false;
}

void TstWebRemote::clientFrames()
{
    QFETCH(bool, masked);
    QTcpSocket socket;
    QByteArray received;
    QVERIFY(rawUpgrade(socket, received));
    // Waits for admission first, so the frame below is judged as that of a paired client and only
    // the masking differs between the rows.
    QTRY_COMPARE(m_web->clientCount(), 1);
    const int before = m_device->get(16, 0);
    socket.write(
        clientFrame(R"({"type":"set","address":"/mix/1/input/ANLG1/fader","value":3})", masked));
    if (masked) {
        QTRY_COMPARE(m_device->get(16, 0), 3);
        return;
    }
    // Refused with a close frame carrying "protocol error" (1002), and the
    // device never sees the value.
    QElapsedTimer clock;
    clock.start();
    // 0x88 is the first byte of a close frame: the final-fragment bit plus opcode 8.
    while (!received.contains("\x88") && clock.elapsed() < 3000) {
        QTest::qWait(10);
        received += socket.readAll();
    }
    const qsizetype close = received.lastIndexOf('\x88');
    QVERIFY2(close >= 0, "no close frame");
    // Server frames carry no mask, so the status follows straight after the two header bytes, high
    // byte first: 0x03ea is 3 * 256 + 234 = 1002.
    QCOMPARE(received.mid(close + 2, 2), QByteArray("\x03\xea", 2));
    QTRY_COMPARE(m_web->clientCount(), 0);
    QCOMPARE(m_device->get(16, 0), before);
}

void TstWebRemote::clientThatStopsReadingIsCutOff()
{
    QList<QJsonObject> inbox;
    openSocket(m_access->token(), QByteArray(), inbox);
    QVERIFY(!nextJson(inbox, QStringLiteral("state")).isEmpty());

    // A client that asks for the whole state over and over and reads nothing.
    QTcpSocket stuck;
    // Qt would otherwise keep reading into its own buffer: this one stops.
    stuck.setReadBufferSize(4096);
    stuck.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    QByteArray ignored;
    QVERIFY(rawUpgrade(stuck, ignored));
    QTRY_COMPARE(m_web->clientCount(), 2);
    const qint64 before = residentKiB();
    // Each query asks for a whole state in reply. With nobody reading, the replies pile up on the
    // server's side until it gives the client up.
    for (int i = 0; i < 300; ++i)
        stuck.write(clientFrame(R"({"type":"query"})", true));
    stuck.flush();
    // Down from two to one: the stuck client is dropped and the reading one stays.
    QTRY_COMPARE_WITH_TIMEOUT(m_web->clientCount(), 1, 10000);
    const qint64 grown = residentKiB() - before;
    qInfo("memory grew by %lld KiB", grown);
    QVERIFY2(grown < qint64(16) * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
    // The client that reads is still served.
    m_device->set(48, 0, 9);
    QCOMPARE(nextJson(inbox, QStringLiteral("value")).value(QStringLiteral("value")).toInt(), 9);
}

void TstWebRemote::webSocketOversizeAndFlood()
{
    QList<QJsonObject> inbox;
    QWebSocket *big = openSocket(m_access->token(), QByteArray(), inbox);
    QVERIFY(!nextJson(inbox, QStringLiteral("state")).isEmpty());
    const int before = m_device->get(16, 5);
    // Valid JSON with a valid write, padded to twice the permitted size. Size is thus the only
    // ground for refusal, and the write inside must not take effect.
    big->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG6/fader","value":1,"pad":")")
        + QString(qsizetype(WebRemoteServer::kMaxMessageBytes) * 2, QLatin1Char('x'))
        + QStringLiteral("\"}"));
    QTRY_COMPARE(big->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_device->get(16, 5), before);

    // The first connection is closed by now, so the flood needs a client of its own.
    QList<QJsonObject> floodInbox;
    QWebSocket *flood = openSocket(m_access->token(), QByteArray(), floodInbox);
    QVERIFY(!nextJson(floodInbox, QStringLiteral("state")).isEmpty());
    // Every message is acceptable by itself, with values running from 0 to 127 and starting again
    // at message 128, so only their number in a short time can end the connection.
    for (int i = 0; i < 6000; ++i) {
        flood->sendTextMessage(
            QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG7/fader","value":%1})")
                .arg(i % 128));
    }
    QTRY_COMPARE_WITH_TIMEOUT(flood->state(), QAbstractSocket::UnconnectedState, 10000);
    QTRY_COMPARE(m_web->clientCount(), 0);
}

// Creates the application object before any test runs; the sockets and the event loop depend on
// it.
QTEST_MAIN(TstWebRemote)
#include "tst_webremote.moc"

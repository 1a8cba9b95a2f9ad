// The phone-page server on loopback against the in-process device (the OSC
// server has tst_oscserver), and the refusals: no token, a wrong token, a
// foreign page or host, oversize messages, floods.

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

QJsonObject nextJson(QWebSocket &socket, QList<QJsonObject> &inbox, const QString &type)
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
    Q_UNUSED(socket);
    return {};
}

} // namespace

class TstRemoteServers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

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

    std::unique_ptr<RemoteDeviceFixture> m_device;
    std::unique_ptr<RemoteAccess> m_access;
    std::unique_ptr<RemoteHub> m_hub;
    std::unique_ptr<OscRemoteServer> m_osc;
    std::unique_ptr<WebRemoteServer> m_web;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
};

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

void TstRemoteServers::cleanup()
{
    m_sockets.clear();
    m_web.reset();
    m_osc.reset();
    m_hub.reset();
    m_access.reset();
    m_device.reset();
}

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
    QVERIFY(m_web->listen(QHostAddress::LocalHost, 0));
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
        socket.write(QByteArray("GET ") + page.path + " HTTP/1.1\r\nHost: 127.0.0.1:"
                     + QByteArray::number(m_web->port()) + "\r\nConnection: close\r\n\r\n");
        QByteArray reply;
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
    socket.write("GET / HTTP/1.1\r\nHost: evil.example:8460\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    QTRY_VERIFY((reply += socket.readAll()).contains("\r\n\r\n"));
    QVERIFY2(reply.startsWith("HTTP/1.1 403"), reply.left(60).constData());
    QVERIFY(!reply.contains("ctrlDesk"));
}

QWebSocket *TstRemoteServers::openSocket(const QString &query, const QByteArray &origin,
                                         QList<QJsonObject> &inbox)
{
    auto socket = std::make_unique<QWebSocket>(QString::fromLatin1(origin));
    QWebSocket *raw = socket.get();
    connect(raw, &QWebSocket::textMessageReceived, this, [&inbox](const QString &text) {
        inbox.append(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    raw->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws%2").arg(m_web->port()).arg(query)));
    m_sockets.push_back(std::move(socket));
    return raw;
}

void TstRemoteServers::webSocketFollowsAndWrites()
{
    QList<QJsonObject> inbox;
    QWebSocket *socket = openSocket(QString(), QByteArray(), inbox);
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
    QJsonObject echo = nextJson(*socket, inbox, QStringLiteral("value"));
    QCOMPARE(echo.value(QStringLiteral("address")).toString(),
             QStringLiteral("/mix/3/input/ANLG2/pan"));
    QCOMPARE(echo.value(QStringLiteral("text")).toString(), QStringLiteral("L8"));

    m_device->set(48, 0, 0);
    echo = nextJson(*socket, inbox, QStringLiteral("value"));
    QCOMPARE(echo.value(QStringLiteral("address")).toString(), QStringLiteral("/mix/1/master"));
    QCOMPARE(echo.value(QStringLiteral("value")).toInt(), 0);

    socket->sendTextMessage(QStringLiteral(R"({"type":"set","address":"/nowhere","value":1})"));
    QCOMPARE(nextJson(*socket, inbox, QStringLiteral("error"))
                 .value(QStringLiteral("reason"))
                 .toString(),
             QStringLiteral("unknown address"));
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
    QCOMPARE(nextJson(*socket, inbox, QStringLiteral("refused"))
                 .value(QStringLiteral("reason"))
                 .toString(),
             reason);
    QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    socket->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG1/fader","value":1})"));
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
    big->sendTextMessage(
        QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG6/fader","value":1,"pad":")")
        + QString(WebRemoteServer::kMaxMessageBytes * 2, QLatin1Char('x')) + QStringLiteral("\"}"));
    QTRY_COMPARE(big->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_device->get(16, 5), before);

    QList<QJsonObject> floodInbox;
    QWebSocket *flood = openSocket(QString(), QByteArray(), floodInbox);
    QVERIFY(!nextJson(*flood, floodInbox, QStringLiteral("state")).isEmpty());
    for (int i = 0; i < 6000; ++i) {
        flood->sendTextMessage(
            QStringLiteral(R"({"type":"set","address":"/mix/1/input/ANLG7/fader","value":%1})")
                .arg(i % 128));
    }
    QTRY_COMPARE_WITH_TIMEOUT(flood->state(), QAbstractSocket::UnconnectedState, 10000);
    QTRY_COMPARE(m_web->clientCount(), 0);
}

QTEST_MAIN(TstRemoteServers)
#include "tst_remoteservers.moc"

/*
 * Serves the phone page over HTTP and carries mixer values to and from it over WebSockets. Each
 * accepted socket delivers one request head to answer(), which sends a page file or an error, or
 * passes /ws on to openWebSocket(). An admitted socket becomes a Client, gets the whole state once
 * and then the changes. Writes go to the hub, and a page learns their outcome from the hub's
 * valueChanged; only failures are answered directly. m_connections, m_clients and m_perHost
 * describe the same connections, and forget() keeps them in step.
 */
#include "remote/WebRemoteServer.h"

#include "mixer/ChannelNames.h"
#include "mixer/NamePalette.h"
#include "remote/HttpRequestHead.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"
#include "remote/WebPageConnection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <sys/resource.h>

// An admitted WebSocket with a message limiter of its own, so a busy page uses up no other page's
// allowance. The connection is not owned here; it is deleted through m_connections.
struct WebRemoteServer::Client {
    WebPageConnection *connection = nullptr;
    RateLimiter limiter;
};

namespace {

struct PageFile {
    const char *path;
    const char *resource;
    const char *mime;
};

// Request paths are compared with this list and never turned into file names, so a new page file
// must be entered here to be served.
constexpr PageFile kPageFiles[] = {
    {"/", ":/remote/index.html", "text/html; charset=utf-8"},
    {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    {"/favicon.ico", ":/remote/favicon.ico", "image/x-icon"},
};

// Sent with the page files. The policy takes scripts and styles from this server alone, which also
// bars inline ones: code written into the HTML itself would not run. "no-cache" lets a browser
// store a file but makes it ask again before using it.
const QList<QPair<QByteArray, QByteArray>> kPageFields = {
    {"Cache-Control", "no-cache"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"Content-Security-Policy",
     "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:; "
     "frame-ancestors 'none'"},
};

// A channel's or mix's label for the page: the name it shows, what readers
// say ("Kick (ANLG 1)") and its colour ("#rrggbb", empty for none).
QJsonObject labelJson(const RemoteHub &hub, int key)
{
    // Without a setup a default NameBook stands in, so a label is still built.
    const ChannelNames *names = hub.channelNames();
    const NameBook book = names ? names->book() : NameBook();
    const int colour = book.colour(key);
    // The fill keeps six digits: a colour of 0xff80 is written "#00ff80".
    return {{QStringLiteral("name"), book.displayName(key)},
            {QStringLiteral("reader"), book.readerName(key)},
            {QStringLiteral("colour"),
             NamePalette::isColour(colour)
                 ? QStringLiteral("#%1").arg(NamePalette::rgb(colour), 6, 16, QLatin1Char('0'))
                 : QString()}};
}

QJsonArray inputsJson(const RemoteHub &hub)
{
    QJsonArray inputs;
    for (int channel : hub.shownInputs()) {
        // The device's key goes beside the label because the shown name can change while the key
        // stays the same.
        QJsonObject input = labelJson(hub, NameBook::keyOfChannel(channel));
        input.insert(QStringLiteral("key"), RemoteAddressBook::channelKey(channel));
        inputs.append(input);
    }
    return inputs;
}

QJsonArray mixesJson(const RemoteHub &hub)
{
    QJsonArray mixes;
    // A mix is known by its place in the array: entry 0 is the mix addressed as /mix/1.
    for (int mix = 0; mix < NameBook::kMixes; ++mix)
        mixes.append(labelJson(hub, NameBook::keyOfMix(mix)));
    return mixes;
}

// A Host field's host and port: "name", "name:port", "[v6]:port". Anything
// else ("127.0.0.1:8463@evil.example", spaces, a user part) is not a host.
bool splitHost(const QString &field, QString &host, int &port)
{
    // Group 1 is a bracketed IPv6 address, group 2 a plain name and group 3 the port: "[::1]:8463"
    // gives "::1" and 8463.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(?:\[([0-9A-Fa-f:.]+)\]|([A-Za-z0-9.-]+))(?::([0-9]{1,5}))?$)"));
    const QRegularExpressionMatch match = pattern.match(field);
    if (!match.hasMatch())
        return false;
    host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    // A missing port means HTTP's default, 80. Five digits allow up to 99999, but such a value
    // can't equal the listening port the caller compares it with.
    port = match.captured(3).isEmpty() ? 80 : match.captured(3).toInt();
    return true;
}

bool isLoopbackName(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Connections the descriptor limit leaves room for after the editor's own
// reserve (the limit is read once; the editor does not raise it).
int descriptorBudget()
{
    rlimit limit{};
    // With no usable limit, only the server's own maximum applies.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return WebRemoteServer::kMaxConnections;
    const long soft = long(limit.rlim_cur);
    // A quarter of the limit is the most the page may take: a soft limit of 256 gives at most 64,
    // and less if the reserve leaves less. The clamp below still allows one connection when
    // nothing is spare.
    const long spare = std::min(soft - WebRemoteServer::kReservedDescriptors, soft / 4);
    return int(std::clamp(spare, 1L, long(WebRemoteServer::kMaxConnections)));
}

} // namespace

WebRemoteServer::WebRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent)
    : QObject(parent), m_hub(hub), m_access(access), m_budget(descriptorBudget())
{
    connect(m_hub, &RemoteHub::valueChanged, this, &WebRemoteServer::broadcast);
    // A new layout and a changed name lead to the same message, which carries inputs and labels
    // together. Without a setup there are no names to follow.
    connect(m_hub, &RemoteHub::layoutChanged, this, &WebRemoteServer::broadcastLayout);
    if (ChannelNames *names = m_hub->channelNames())
        connect(names, &ChannelNames::changed, this, &WebRemoteServer::broadcastLayout);
}

WebRemoteServer::~WebRemoteServer()
{
    close();
}

bool WebRemoteServer::listen(const QHostAddress &address, quint16 port)
{
    // Any earlier server and its connections go first, and they stay gone if listening on the new
    // address fails.
    close();
    m_server = std::make_unique<QTcpServer>();
    connect(m_server.get(), &QTcpServer::newConnection, this, &WebRemoteServer::acceptConnections);
    if (!m_server->listen(address, port)) {
        m_server.reset();
        return false;
    }
    // Read back from the server, since port 0 lets the system choose one and hostAllowed()
    // compares with the real port.
    m_port = m_server->serverPort();
    return true;
}

void WebRemoteServer::close()
{
    const bool hadClients = !m_clients.empty();
    m_clients.clear();
    for (WebPageConnection *connection : m_connections) {
        // Disconnected before deletion, so that no signal reaches forget() and changes
        // m_connections during this loop.
        connection->disconnect(this);
        delete connection;
    }
    m_connections.clear();
    m_perHost.clear();
    m_server.reset();
    m_port = 0;
    // Emitted after everything is reset, so a slot that asks for the state finds the server
    // closed.
    if (hadClients)
        emit clientsChanged();
}

bool WebRemoteServer::isListening() const
{
    return m_server && m_port != 0;
}

void WebRemoteServer::acceptConnections()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is drained.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            continue;
        const QHostAddress peer = socket->peerAddress();
        // Both limits are checked before a connection object exists, so a refused socket never
        // enters the counts that forget() takes down again.
        if (int(m_connections.size()) >= m_budget
            || m_perHost.value(peer) >= kMaxConnectionsPerHost) {
            socket->abort();
            delete socket;
            continue;
        }
        auto *connection = new WebPageConnection(socket, kMaxMessageBytes, this);
        m_connections.push_back(connection);
        ++m_perHost[peer];
        connect(connection, &WebPageConnection::requestArrived, this,
                [this, connection](const HttpRequestHead &head) { answer(connection, head); });
        connect(connection, &WebPageConnection::finished, this,
                [this, connection] { forget(connection); });
    }
}

void WebRemoteServer::forget(WebPageConnection *connection)
{
    // A connection no longer in the list is ignored, so its host is not counted down twice.
    const auto it = std::find(m_connections.begin(), m_connections.end(), connection);
    if (it == m_connections.end())
        return;
    m_connections.erase(it);
    const QHostAddress peer = connection->peer();
    // An entry is removed at zero, or the table would keep one for each address that ever
    // connected.
    if (--m_perHost[peer] <= 0)
        m_perHost.remove(peer);
    // Connections that only fetched a page file have no entry here and cause no clientsChanged.
    for (auto client = m_clients.begin(); client != m_clients.end(); ++client) {
        if ((*client)->connection == connection) {
            m_clients.erase(client);
            emit clientsChanged();
            break;
        }
    }
    // Deleted later: this runs inside one of the connection's signals.
    connection->disconnect(this);
    connection->deleteLater();
}

bool WebRemoteServer::hostAllowed(const QByteArray &hostField) const
{
    QString host;
    int port = 0;
    if (!splitHost(QString::fromLatin1(hostField), host, port) || port != m_port)
        return false;
    // On loopback only, a page must be asked for by a loopback name: a foreign
    // site that rebinds its own name to 127.0.0.1 gets nothing.
    return m_access->networkEnabled() || isLoopbackName(host);
}

void WebRemoteServer::answer(WebPageConnection *connection, const HttpRequestHead &head)
{
    // The page sends nothing but GETs; a body is refused before it is read.
    if (head.announcesBody()) {
        connection->respond(413, "text/plain", {});
        return;
    }
    if (head.method() != "GET" && head.method() != "HEAD") {
        connection->respond(405, "text/plain", {}, {{"Allow", "GET, HEAD"}});
        return;
    }
    // Checked ahead of the path, so it covers the WebSocket handshake as well as the page files.
    if (!hostAllowed(head.field("Host"))) {
        connection->respond(403, "text/plain", {});
        return;
    }
    if (head.path() == "/ws") {
        openWebSocket(connection, head);
        return;
    }
    for (const PageFile &page : kPageFiles) {
        if (head.path() != page.path)
            continue;
        QFile file(QString::fromLatin1(page.resource));
        // A resource that can't be opened ends in the 404 below, like an unlisted path.
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray body = file.readAll();
        connection->respond(200, page.mime, head.method() == "HEAD" ? QByteArray() : body,
                            kPageFields);
        return;
    }
    connection->respond(404, "text/plain", {});
}

// Returns why a client is refused, empty when it is admitted. The token is verified before the
// places are counted, so a wrong one is registered even when the server is full, and only a holder
// of the right one is told that it is full.
QString WebRemoteServer::refusalFor(const WebPageConnection &connection,
                                    const HttpRequestHead &head)
{
    // Checked and counted by the access model: wrong tokens are limited per
    // client and in all, so guessing over handshakes gets nowhere.
    const QString token = QUrlQuery(QString::fromLatin1(head.query()))
                              .queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    const RemoteAccess::Verdict verdict =
        m_access->verify(RemoteAccess::clientKey(connection.peer()), token);
    if (verdict != RemoteAccess::Verdict::Admitted)
        return RemoteAccess::describe(verdict);
    if (m_clients.size() >= size_t(kMaxClients))
        return QStringLiteral("too many clients");
    return QString();
}

void WebRemoteServer::openWebSocket(WebPageConnection *connection, const HttpRequestHead &head)
{
    // compare() gives 0 for equal text, so a nonzero result means a missing or different Upgrade
    // field. Connection may list several values, as in "keep-alive, Upgrade", and is therefore
    // searched. The key must decode to exactly 16 bytes.
    if (head.method() != "GET" || head.field("Upgrade").compare("websocket", Qt::CaseInsensitive)
        || !head.field("Connection").toLower().contains("upgrade")
        || head.field("Sec-WebSocket-Version") != "13"
        || QByteArray::fromBase64(head.field("Sec-WebSocket-Key")).size() != 16) {
        connection->respond(426, "text/plain", {}, {{"Sec-WebSocket-Version", "13"}});
        return;
    }
    // A browser names the page that opens the socket: only our own page may,
    // and "null" (a sandboxed frame, a file) is no page of ours. Programs that
    // send no Origin still need the token.
    if (head.hasField("Origin")
        && head.field("Origin").compare("http://" + head.field("Host"), Qt::CaseInsensitive)) {
        connection->respond(403, "text/plain", {});
        return;
    }
    // Accepted before the token is checked, because a browser hides the answer to a failed
    // handshake from the page's script; over the open socket the reason can be sent. Frames are
    // read later from the event loop, so the connects below are in time.
    connection->acceptWebSocket(head);
    const QString refusal = refusalFor(*connection, head);
    if (!refusal.isEmpty()) {
        send(connection,
             {{QStringLiteral("type"), QStringLiteral("refused")},
              {QStringLiteral("reason"), refusal}});
        // 1008 is the WebSocket code for a policy violation.
        connection->closeWebSocket(1008, refusal);
        return;
    }
    auto client = std::make_unique<Client>();
    client->connection = connection;
    // The Client stays at one address while the vector moves its pointers, so the handler may hold
    // this until forget() erases the entry.
    Client *raw = client.get();
    connect(connection, &WebPageConnection::textReceived, this,
            [this, raw](const QString &text) { onMessage(raw, text); });
    connect(connection, &WebPageConnection::binaryReceived, this, [this, connection] {
        send(connection,
             {{QStringLiteral("type"), QStringLiteral("error")},
              {QStringLiteral("reason"), QStringLiteral("text messages only")}});
    });
    // Entered before the state is sent: if that send cuts the connection off, forget() finds the
    // entry and removes it.
    m_clients.push_back(std::move(client));
    sendState(connection);
    emit clientsChanged();
}

void WebRemoteServer::onMessage(Client *client, const QString &text)
{
    WebPageConnection *connection = client->connection;
    // Taken before parsing, so a dropped message costs little. Drops are silent until they pass
    // kDropsBeforeDisconnect, which ends the connection.
    if (!client->limiter.take()) {
        if (client->limiter.dropped() > kDropsBeforeDisconnect)
            connection->closeWebSocket(1008, QStringLiteral("flood"));
        return;
    }
    // Text that is not a JSON object gives an empty object and so an empty type, which is answered
    // below as malformed.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject message = document.object();
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("query")) {
        sendState(connection);
        return;
    }
    if (type != QLatin1String("set")) {
        send(connection,
             {{QStringLiteral("type"), QStringLiteral("error")},
              {QStringLiteral("reason"), QStringLiteral("malformed message")}});
        return;
    }
    const QString address = message.value(QStringLiteral("address")).toString();
    const int index = m_hub->book().find(address);
    // Stands when find() returns a negative index.
    RemoteHub::WriteResult result = RemoteHub::WriteResult::UnknownAddress;
    if (index >= 0) {
        const QJsonValue value = message.value(QStringLiteral("value"));
        const QString source = tr("phone page %1").arg(connection->peer().toString());
        // A number wins over a text if both are given. It is bounded before the cast, since
        // converting a double outside int's range is undefined: 1e12 becomes 1000000, and 3.9 is
        // cut to 3. The hub then clamps to the parameter's range.
        if (value.isDouble())
            result = m_hub->write(index, int(qBound(-1e6, value.toDouble(), 1e6)), source);
        else if (message.value(QStringLiteral("text")).isString())
            result =
                m_hub->writeText(index, message.value(QStringLiteral("text")).toString(), source);
        else
            result = RemoteHub::WriteResult::BadValue;
    }
    // The address tells the page which write failed. It is cut to 200 characters because the
    // client chose its length.
    if (result != RemoteHub::WriteResult::Ok) {
        send(connection,
             {{QStringLiteral("type"), QStringLiteral("error")},
              {QStringLiteral("reason"), RemoteHub::describe(result)},
              {QStringLiteral("address"), address.left(200)}});
    }
}

void WebRemoteServer::sendState(WebPageConnection *connection)
{
    QJsonObject values;
    const RemoteAddressBook &book = m_hub->book();
    for (int i = 0; i < book.size(); ++i) {
        const RemoteHub::Value value = m_hub->value(i);
        // Each entry is a pair of value and display text under the same address that later "value"
        // messages carry.
        values.insert(book.at(i).address, QJsonArray{value.value, value.text});
    }
    send(connection,
         {{QStringLiteral("type"), QStringLiteral("state")},
          {QStringLiteral("inputs"), inputsJson(*m_hub)},
          {QStringLiteral("daw"), labelJson(*m_hub, NameBook::kDawKey)},
          {QStringLiteral("mixes"), mixesJson(*m_hub)},
          {QStringLiteral("values"), values}});
}

void WebRemoteServer::broadcast(int index)
{
    // Spares building the JSON when nobody listens; otherwise it is built once and the same bytes
    // go to each client.
    if (m_clients.empty())
        return;
    const RemoteHub::Value value = m_hub->value(index);
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("value")},
                              {QStringLiteral("address"), m_hub->book().at(index).address},
                              {QStringLiteral("value"), value.value},
                              {QStringLiteral("text"), value.text}};
    const QByteArray text = QJsonDocument(message).toJson(QJsonDocument::Compact);
    for (WebPageConnection *connection : clientConnections())
        connection->sendText(text);
}

void WebRemoteServer::broadcastLayout()
{
    // Parameter values are left out; a client can get them with a "query".
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("layout")},
                              {QStringLiteral("inputs"), inputsJson(*m_hub)},
                              {QStringLiteral("daw"), labelJson(*m_hub, NameBook::kDawKey)},
                              {QStringLiteral("mixes"), mixesJson(*m_hub)}};
    for (WebPageConnection *connection : clientConnections())
        send(connection, message);
}

// The copied pointers outlive the caller's loop because forget() uses deleteLater(), and
// sendText() does nothing on a connection that is already closing.
std::vector<WebPageConnection *> WebRemoteServer::clientConnections() const
{
    // A copy: a client that fell behind is dropped while its caller loops.
    std::vector<WebPageConnection *> list;
    for (const auto &client : m_clients)
        list.push_back(client->connection);
    return list;
}

void WebRemoteServer::send(WebPageConnection *connection, const QJsonObject &object)
{
    // toJson() yields UTF-8, the encoding a WebSocket text frame requires.
    connection->sendText(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

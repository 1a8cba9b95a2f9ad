#include "remote/WebRemoteServer.h"

#include "mixer/MixerParamMap.h"
#include "remote/RemoteAccess.h"
#include "remote/RemoteHub.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>

struct WebRemoteServer::Client {
    std::unique_ptr<QWebSocket> socket;
    RateLimiter limiter;
};

namespace {

QHttpServerResponse pageFile(const QString &resource, const QByteArray &mimeType)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
    QHttpServerResponse response(mimeType, file.readAll());
    response.addHeader("Cache-Control", "no-cache");
    response.addHeader("X-Content-Type-Options", "nosniff");
    response.addHeader("Content-Security-Policy",
                       "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:");
    return response;
}

QJsonArray inputsJson(const RemoteHub &hub)
{
    QJsonArray inputs;
    for (int channel : hub.shownInputs()) {
        inputs.append(QJsonObject{{QStringLiteral("key"), RemoteAddressBook::channelKey(channel)},
                                  {QStringLiteral("name"), MixerParamMap::channelName(channel)}});
    }
    return inputs;
}

// The host part of a Host header or an origin's authority ("[::1]:8460" ->
// "::1", "localhost:8460" -> "localhost").
QString hostOnly(const QString &authority)
{
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype end = authority.indexOf(QLatin1Char(']'));
        return end > 0 ? authority.mid(1, end - 1) : QString();
    }
    const qsizetype colon = authority.lastIndexOf(QLatin1Char(':'));
    return colon >= 0 ? authority.left(colon) : authority;
}

bool isLoopbackName(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

WebRemoteServer::WebRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent)
    : QObject(parent), m_hub(hub), m_access(access)
{
    connect(m_hub, &RemoteHub::valueChanged, this, &WebRemoteServer::broadcast);
    connect(m_hub, &RemoteHub::layoutChanged, this, &WebRemoteServer::broadcastLayout);
}

WebRemoteServer::~WebRemoteServer()
{
    close();
}

bool WebRemoteServer::listen(const QHostAddress &address, quint16 port)
{
    close();
    m_http = std::make_unique<QHttpServer>();
    setUpRoutes();
    connect(m_http.get(), &QHttpServer::newWebSocketConnection, this,
            &WebRemoteServer::acceptConnections);
    m_port = m_http->listen(address, port);
    if (m_port == 0) {
        m_http.reset();
        return false;
    }
    return true;
}

void WebRemoteServer::close()
{
    const bool hadClients = !m_clients.empty();
    for (auto &client : m_clients) {
        client->socket->disconnect(this);
        client->socket->abort();
    }
    m_clients.clear();
    m_http.reset();
    m_port = 0;
    if (hadClients)
        emit clientsChanged();
}

bool WebRemoteServer::isListening() const
{
    return m_http && m_port != 0;
}

bool WebRemoteServer::hostAllowed(const QByteArray &hostHeader) const
{
    // On loopback only, a page must be asked for by a loopback name: a foreign
    // site that rebinds its own name to 127.0.0.1 gets nothing.
    if (m_access->networkEnabled())
        return true;
    return isLoopbackName(hostOnly(QString::fromLatin1(hostHeader)));
}

void WebRemoteServer::setUpRoutes()
{
    struct Page {
        const char *path;
        const char *resource;
        const char *mime;
    };
    static constexpr Page kPages[] = {
        {"/", ":/remote/index.html", "text/html; charset=utf-8"},
        {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
        {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
    };
    for (const Page &page : kPages) {
        const QString resource = QString::fromLatin1(page.resource);
        const QByteArray mime(page.mime);
        m_http->route(QString::fromLatin1(page.path), QHttpServerRequest::Method::Get,
                      [this, resource, mime](const QHttpServerRequest &request) {
                          if (!hostAllowed(request.value("Host")))
                              return QHttpServerResponse(
                                  QHttpServerResponder::StatusCode::Forbidden);
                          return pageFile(resource, mime);
                      });
    }
    // The page's socket. The server hands a WebSocket upgrade over only for a
    // path a route takes and leaves unanswered; anything else there is refused.
    m_http->route(QStringLiteral("/ws"),
                  [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                      if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
                          responder.write(QHttpServerResponder::StatusCode::BadRequest);
                  });
}

QString WebRemoteServer::refusalFor(const QWebSocket &socket) const
{
    const QNetworkRequest request = socket.request();
    const QByteArray hostHeader = request.rawHeader("Host");
    if (!hostAllowed(hostHeader))
        return QStringLiteral("forbidden host");
    // A browser names the page that opens the socket: only our own page may.
    const QString origin = socket.origin();
    if (!origin.isEmpty() && origin != QLatin1String("null")) {
        const QUrl originUrl(origin);
        if (originUrl.authority().compare(QString::fromLatin1(hostHeader), Qt::CaseInsensitive)
            != 0)
            return QStringLiteral("forbidden origin");
    }
    const QString token = QUrlQuery(socket.requestUrl()).queryItemValue(QStringLiteral("token"));
    if (!m_access->admits(socket.peerAddress(), token))
        return token.isEmpty() ? QStringLiteral("pairing token required")
                               : QStringLiteral("wrong pairing token");
    if (m_clients.size() >= size_t(kMaxClients))
        return QStringLiteral("too many clients");
    return QString();
}

void WebRemoteServer::acceptConnections()
{
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = m_http->nextPendingWebSocketConnection();
        if (!socket)
            continue;
        const QString refusal = refusalFor(*socket);
        if (!refusal.isEmpty()) {
            send(socket.get(),
                 {{QStringLiteral("type"), QStringLiteral("refused")},
                  {QStringLiteral("reason"), refusal}});
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, refusal);
            QWebSocket *raw = socket.release();
            connect(raw, &QWebSocket::disconnected, raw, &QObject::deleteLater);
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        auto client = std::make_unique<Client>();
        client->socket = std::move(socket);
        Client *raw = client.get();
        QWebSocket *rawSocket = raw->socket.get();
        connect(rawSocket, &QWebSocket::textMessageReceived, this,
                [this, raw](const QString &text) { onMessage(raw, text); });
        connect(rawSocket, &QWebSocket::binaryMessageReceived, this,
                [this, raw](const QByteArray &) {
                    send(raw->socket.get(),
                         {{QStringLiteral("type"), QStringLiteral("error")},
                          {QStringLiteral("reason"), QStringLiteral("text messages only")}});
                });
        connect(rawSocket, &QWebSocket::disconnected, this,
                [this, rawSocket] { removeClient(rawSocket); });
        m_clients.push_back(std::move(client));
        sendState(rawSocket);
        emit clientsChanged();
    }
}

void WebRemoteServer::removeClient(QWebSocket *socket)
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if ((*it)->socket.get() == socket) {
            // Deleted later: this runs inside one of the socket's signals.
            (*it)->socket->disconnect(this);
            (*it)->socket.release()->deleteLater();
            m_clients.erase(it);
            emit clientsChanged();
            return;
        }
    }
}

void WebRemoteServer::onMessage(Client *client, const QString &text)
{
    QWebSocket *socket = client->socket.get();
    if (!client->limiter.take()) {
        if (client->limiter.dropped() > kDropsBeforeDisconnect)
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("flood"));
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject message = document.object();
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("query")) {
        sendState(socket);
        return;
    }
    if (type != QLatin1String("set")) {
        send(socket,
             {{QStringLiteral("type"), QStringLiteral("error")},
              {QStringLiteral("reason"), QStringLiteral("malformed message")}});
        return;
    }
    const QString address = message.value(QStringLiteral("address")).toString();
    const int index = m_hub->book().find(address);
    RemoteHub::WriteResult result = RemoteHub::WriteResult::UnknownAddress;
    if (index >= 0) {
        const QJsonValue value = message.value(QStringLiteral("value"));
        if (value.isDouble())
            result = m_hub->write(index, int(qBound(-1e6, value.toDouble(), 1e6)));
        else if (message.value(QStringLiteral("text")).isString())
            result = m_hub->writeText(index, message.value(QStringLiteral("text")).toString());
        else
            result = RemoteHub::WriteResult::BadValue;
    }
    if (result != RemoteHub::WriteResult::Ok) {
        send(socket,
             {{QStringLiteral("type"), QStringLiteral("error")},
              {QStringLiteral("reason"), RemoteHub::describe(result)},
              {QStringLiteral("address"), address.left(200)}});
    }
}

void WebRemoteServer::sendState(QWebSocket *socket)
{
    QJsonObject values;
    const RemoteAddressBook &book = m_hub->book();
    for (int i = 0; i < book.size(); ++i) {
        const RemoteHub::Value value = m_hub->value(i);
        values.insert(book.at(i).address, QJsonArray{value.value, value.text});
    }
    send(socket,
         {{QStringLiteral("type"), QStringLiteral("state")},
          {QStringLiteral("inputs"), inputsJson(*m_hub)},
          {QStringLiteral("values"), values}});
}

void WebRemoteServer::broadcast(int index)
{
    if (m_clients.empty())
        return;
    const RemoteHub::Value value = m_hub->value(index);
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("value")},
                              {QStringLiteral("address"), m_hub->book().at(index).address},
                              {QStringLiteral("value"), value.value},
                              {QStringLiteral("text"), value.text}};
    for (auto &client : m_clients)
        send(client->socket.get(), message);
}

void WebRemoteServer::broadcastLayout()
{
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("layout")},
                              {QStringLiteral("inputs"), inputsJson(*m_hub)}};
    for (auto &client : m_clients)
        send(client->socket.get(), message);
}

void WebRemoteServer::send(QWebSocket *socket, const QJsonObject &object)
{
    socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

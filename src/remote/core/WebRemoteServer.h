#pragma once

#include "remote/RateLimiter.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <memory>
#include <vector>

class HttpRequestHead;
class QJsonObject;
class QTcpServer;
class RemoteAccess;
class RemoteHub;
class WebPageConnection;

// The remote service's phone page: the page itself over HTTP and its live
// connection over a WebSocket on the same port. Messages are JSON objects:
//   from the page: {"type":"set","address":A,"value":N} or {"type":"set","address":A,"text":T},
//                  {"type":"query"} (the whole state again)
//   to the page:   {"type":"state","inputs":[{"key","name"}...],"values":{A:[value,text]...}},
//                  {"type":"value","address":A,"value":N,"text":T},
//                  {"type":"layout","inputs":[...]},
//                  {"type":"error","reason":R,"address":A}, {"type":"refused","reason":R}
//
// Every WebSocket presents the pairing token (the page carries it in its
// address), and a browser's socket must come from the page's own origin.
// The server takes GET requests without bodies only, and holds a bounded
// number of connections, per host and in all, so that a flood of them can
// never take the descriptors the editor itself needs.
class WebRemoteServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxClients = 16;
    static constexpr int kMaxMessageBytes = 4096;
    // A client that floods past its rate this many times is disconnected.
    static constexpr int kDropsBeforeDisconnect = 2000;
    // Connections of any kind (page loads, sockets, half-sent requests).
    static constexpr int kMaxConnections = 64;
    static constexpr int kMaxConnectionsPerHost = 32;
    // Descriptors left to the editor under the process's limit, whatever
    // the limit is.
    static constexpr int kReservedDescriptors = 256;

    WebRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent = nullptr);
    ~WebRemoteServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const { return m_port; }
    int clientCount() const { return int(m_clients.size()); }
    int connectionCount() const { return int(m_connections.size()); }
    // How many connections may be open at once under the descriptor limit.
    int connectionBudget() const { return m_budget; }

signals:
    void clientsChanged();

private:
    struct Client;

    void acceptConnections();
    void answer(WebPageConnection *connection, const HttpRequestHead &head);
    void openWebSocket(WebPageConnection *connection, const HttpRequestHead &head);
    bool hostAllowed(const QByteArray &hostField) const;
    QString refusalFor(const WebPageConnection &connection, const HttpRequestHead &head);
    void forget(WebPageConnection *connection);
    void onMessage(Client *client, const QString &text);
    void sendState(WebPageConnection *connection);
    void broadcast(int index);
    void broadcastLayout();
    std::vector<WebPageConnection *> clientConnections() const;
    void send(WebPageConnection *connection, const QJsonObject &object);

    RemoteHub *m_hub;
    RemoteAccess *m_access;
    std::unique_ptr<QTcpServer> m_server;
    quint16 m_port = 0;
    int m_budget = kMaxConnections;
    std::vector<WebPageConnection *> m_connections;
    QHash<QHostAddress, int> m_perHost;
    std::vector<std::unique_ptr<Client>> m_clients;
};

#pragma once

#include "remote/RateLimiter.h"

#include <QHostAddress>
#include <QObject>

#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QJsonObject;
class QWebSocket;
class RemoteAccess;
class RemoteHub;

// The remote service's phone page: the page itself over HTTP and its live
// connection over a WebSocket on the same port. Messages are JSON objects:
//   from the page: {"type":"set","address":A,"value":N} or {"type":"set","address":A,"text":T},
//                  {"type":"query"} (the whole state again)
//   to the page:   {"type":"state","inputs":[{"key","name"}...],"values":{A:[value,text]...}},
//                  {"type":"value","address":A,"value":N,"text":T},
//                  {"type":"layout","inputs":[...]},
//                  {"type":"error","reason":R,"address":A}, {"type":"refused","reason":R}
class WebRemoteServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxClients = 16;
    static constexpr int kMaxMessageBytes = 4096;
    // A client that floods past its rate this many times is disconnected.
    static constexpr int kDropsBeforeDisconnect = 2000;

    WebRemoteServer(RemoteHub *hub, RemoteAccess *access, QObject *parent = nullptr);
    ~WebRemoteServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    void close();
    bool isListening() const;
    quint16 port() const { return m_port; }
    int clientCount() const { return int(m_clients.size()); }

signals:
    void clientsChanged();

private:
    struct Client;

    void setUpRoutes();
    bool hostAllowed(const QByteArray &hostHeader) const;
    void acceptConnections();
    QString refusalFor(const QWebSocket &socket) const;
    void onMessage(Client *client, const QString &text);
    void removeClient(QWebSocket *socket);
    void sendState(QWebSocket *socket);
    void broadcast(int index);
    void broadcastLayout();
    void send(QWebSocket *socket, const QJsonObject &object);

    RemoteHub *m_hub;
    RemoteAccess *m_access;
    std::unique_ptr<QHttpServer> m_http;
    quint16 m_port = 0;
    std::vector<std::unique_ptr<Client>> m_clients;
};

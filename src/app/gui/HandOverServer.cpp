/*
 * Takes connections from a local socket and gives each to a SceneNameConnection child, whose
 * messageComplete is passed on as this object's own signal. m_connections counts the children
 * alive: it rises on acceptance and falls on destruction, so a place becomes free only when the
 * connection object is deleted.
 */
#include "app/HandOverServer.h"

#include "app/PrivateLocalServer.h"
#include "app/SceneNameConnection.h"

#include <QLocalServer>
#include <QLocalSocket>

HandOverServer::HandOverServer(QObject *parent, const QString &path, int maxMessageBytes,
                               int messageLimitMs, bool refuseOtherUsers)
    : QObject(parent),
      m_server(new QLocalServer(this)),
      m_maxMessageBytes(maxMessageBytes),
      m_messageLimitMs(messageLimitMs),
      m_refuseOtherUsers(refuseOtherUsers)
{
    // When listening fails nothing is connected and the object stays idle; isListening() tells the
    // owner.
    if (PrivateLocalServer::listen(*m_server, path))
        connect(m_server, &QLocalServer::newConnection, this, &HandOverServer::acceptConnections);
}

HandOverServer::~HandOverServer()
{
    // Before the server goes: a connection's end looks at the server's queue.
    for (SceneNameConnection *connection :
         findChildren<SceneNameConnection *>(Qt::FindDirectChildrenOnly)) {
        // Also cuts the destroyed handler below, which would otherwise touch the count and queue
        // another accept during destruction.
        disconnect(connection, nullptr, this, nullptr);
        delete connection;
    }
    m_server->close(); // removes the socket file
}

bool HandOverServer::isListening() const
{
    return m_server->isListening();
}

void HandOverServer::acceptConnections()
{
    while (m_connections < kMaxConnections) {
        QLocalSocket *client = m_server->nextPendingConnection();
        if (!client)
            return;
        // A refused peer is dropped before the count rises, so it takes no place.
        if (m_refuseOtherUsers && !PrivateLocalServer::peerIsSameUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            emit refusedOtherUser();
            continue;
        }
        ++m_connections;
        auto *connection =
            new SceneNameConnection(client, m_maxMessageBytes, m_messageLimitMs, this);
        connect(connection, &SceneNameConnection::messageComplete, this,
                &HandOverServer::messageComplete);
        // Queued, because destroyed is emitted while the connection is still being torn down.
        connect(connection, &QObject::destroyed, this, [this] {
            --m_connections;
            // Connections that waited for a free place.
            if (m_server->hasPendingConnections())
                QMetaObject::invokeMethod(this, &HandOverServer::acceptConnections,
                                          Qt::QueuedConnection);
        });
    }
}

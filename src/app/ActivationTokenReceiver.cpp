/*
 * Receives activation tokens on a private local socket and holds the latest valid one until
 * takeToken() collects it or it expires. Each accepted client gets a SceneNameConnection child
 * that reports its message to handleMessage, which stores the token and replies. m_connections
 * limits how many are open at once, and the end of a connection lets waiting clients in.
 */
#include "app/ActivationTokenReceiver.h"

#include "app/ActivationTokenChannel.h"
#include "app/PrivateLocalServer.h"
#include "app/SceneNameConnection.h"
#include "device/LogCategories.h"

#include <QLocalServer>
#include <QLocalSocket>

ActivationTokenReceiver::ActivationTokenReceiver(QObject *parent, const QString &serverPath)
    : QObject(parent), m_serverPath(serverPath), m_server(new QLocalServer(this))
{
    if (PrivateLocalServer::listen(*m_server, m_serverPath))
        connect(m_server, &QLocalServer::newConnection, this,
                &ActivationTokenReceiver::acceptConnections);
}

ActivationTokenReceiver::~ActivationTokenReceiver()
{
    for (SceneNameConnection *connection :
         findChildren<SceneNameConnection *>(Qt::FindDirectChildrenOnly)) {
        // Cut off first, or the destroyed handler would change the count and could queue another
        // accept while the receiver is being torn down.
        disconnect(connection, nullptr, this, nullptr);
        delete connection;
    }
    m_server->close();
}

bool ActivationTokenReceiver::isListening() const
{
    return m_server->isListening();
}

// Hands a token out once: it is cleared even when it is too old, and the result is then empty.
QByteArray ActivationTokenReceiver::takeToken()
{
    QByteArray token;
    if (m_tokenAge.isValid() && !m_tokenAge.hasExpired(kTokenLifetimeMs))
        token = m_token;
    m_token.clear();
    m_tokenAge.invalidate();
    return token;
}

void ActivationTokenReceiver::acceptConnections()
{
    while (m_connections < kMaxConnections) {
        QLocalSocket *client = m_server->nextPendingConnection();
        if (!client)
            return;
        if (!PrivateLocalServer::peerIsSameUser(client->socketDescriptor())) {
            qCWarning(lcInstance) << "refused an activation token from another user";
            client->abort();
            client->deleteLater();
            emit refused();
            // A refused client has not been counted, so it takes no place from the others.
            continue;
        }
        ++m_connections;
        auto *connection = new SceneNameConnection(client, ActivationTokenChannel::kMaxTokenBytes,
                                                   kMessageLimitMs, this);
        connect(connection, &SceneNameConnection::messageComplete, this,
                &ActivationTokenReceiver::handleMessage);
        connect(connection, &QObject::destroyed, this, [this] {
            --m_connections;
            // newConnection is not repeated for clients already in the queue, so a freed place has
            // to trigger the accept. It is queued to run after the old connection's destruction
            // has finished.
            if (m_server->hasPendingConnections())
                QMetaObject::invokeMethod(this, &ActivationTokenReceiver::acceptConnections,
                                          Qt::QueuedConnection);
        });
    }
}

void ActivationTokenReceiver::handleMessage(SceneNameConnection *connection,
                                            const QByteArray &message, bool tooLong)
{
    if (tooLong || !ActivationTokenChannel::isValidToken(message)) {
        qCWarning(lcInstance) << "refused a message that is no activation token";
        emit refused();
    } else {
        qCInfo(lcInstance) << "received an activation token";
        // A newer token replaces one that was not collected, and its lifetime starts afresh.
        m_token = message;
        m_tokenAge.start();
        emit tokenReceived();
    }
    // The reply goes out for refused messages too, so it does not tell the sender that the token
    // was accepted.
    connection->replyAndClose(ActivationTokenChannel::kReply, kWriteLimitMs);
}

/*
 * Takes in tokens through a HandOverServer and holds the latest for a single pick-up. A valid
 * message replaces the stored token and restarts its age, while a refused one leaves both as they
 * were. takeToken() then empties the store.
 */
#include "app/ActivationTokenReceiver.h"

#include "app/ActivationTokenChannel.h"
#include "app/HandOverServer.h"
#include "app/SceneNameConnection.h"
#include "device/LogCategories.h"

ActivationTokenReceiver::ActivationTokenReceiver(QObject *parent, const QString &serverPath)
    : QObject(parent),
      m_serverPath(serverPath),
      m_server(new HandOverServer(this, m_serverPath, ActivationTokenChannel::kMaxTokenBytes,
                                  kMessageLimitMs, true))
{
    connect(m_server, &HandOverServer::messageComplete, this,
            &ActivationTokenReceiver::handleMessage);
    connect(m_server, &HandOverServer::refusedOtherUser, this, [this] {
        qCWarning(lcInstance) << "refused an activation token from another user";
        emit refused();
    });
}

ActivationTokenReceiver::~ActivationTokenReceiver() = default;

bool ActivationTokenReceiver::isListening() const
{
    return m_server->isListening();
}

QByteArray ActivationTokenReceiver::takeToken()
{
    QByteArray token;
    // The timer is valid only while a token is held, so validity is checked before the age.
    if (m_tokenAge.isValid() && !m_tokenAge.hasExpired(kTokenLifetimeMs))
        token = m_token;
    // Cleared even when the token was too old to hand out.
    m_token.clear();
    m_tokenAge.invalidate();
    return token;
}

void ActivationTokenReceiver::handleMessage(SceneNameConnection *connection,
                                            const QByteArray &message, bool tooLong)
{
    if (tooLong || !ActivationTokenChannel::isValidToken(message)) {
        qCWarning(lcInstance) << "refused a message that is no activation token";
        emit refused();
    } else {
        qCInfo(lcInstance) << "received an activation token";
        m_token = message;
        m_tokenAge.start();
        emit tokenReceived();
    }
    // A refused message is answered too, so the reply does not mean acceptance. Slots connected
    // directly to the signals above run before it is sent.
    connection->replyAndClose(ActivationTokenChannel::kReply, kWriteLimitMs);
}

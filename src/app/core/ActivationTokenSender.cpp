/*
 * Hands a launch token to the running instance over a local socket. The constructor arms the time
 * limit and queues send() for the event loop; after the token is written, a reply, a socket error
 * or the timeout leads to finish(), which emits finished() only once.
 */
#include "app/ActivationTokenSender.h"

#include "app/ActivationTokenChannel.h"
#include "device/LogCategories.h"

#include <QLocalSocket>
#include <QTimer>

ActivationTokenSender::ActivationTokenSender(const Options &options, QObject *parent)
    : QObject(parent),
      m_options(options),
      m_socket(new QLocalSocket(this)),
      m_limitTimer(new QTimer(this))
{
    if (m_options.serverPath.isEmpty())
        m_options.serverPath = ActivationTokenChannel::socketPath();
    connect(m_socket, &QLocalSocket::errorOccurred, this, &ActivationTokenSender::finish);
    connect(m_socket, &QLocalSocket::readyRead, this, &ActivationTokenSender::finish);
    m_limitTimer->setSingleShot(true);
    connect(m_limitTimer, &QTimer::timeout, this, &ActivationTokenSender::finish);
    m_limitTimer->start(m_options.limitMs);
    // Queued rather than called directly, because send() can finish at once and the creator must
    // first have a chance to connect to finished().
    QTimer::singleShot(0, this, &ActivationTokenSender::send);
}

ActivationTokenSender::~ActivationTokenSender()
{
    // Disconnected first, so nothing the socket emits while aborting reaches finish() during
    // destruction.
    m_socket->disconnect(this);
    m_socket->abort();
}

void ActivationTokenSender::send()
{
    if (m_finished)
        return;
    const QByteArray token =
        m_options.token ? *m_options.token : ActivationTokenChannel::takeFromEnvironment();
    if (!ActivationTokenChannel::isValidToken(token)) {
        if (!token.isEmpty())
            qCWarning(lcInstance) << "not forwarding an activation token that is no token";
        finish();
        return;
    }
    m_socket->connectToServer(m_options.serverPath, QIODevice::ReadWrite);
    // A failed connection may already have run finish() through errorOccurred; m_finished makes
    // the call below harmless then.
    if (!m_socket->waitForConnected(kConnectLimitMs)) {
        qCInfo(lcInstance) << "the first instance takes no activation token";
        finish();
        return;
    }
    m_socket->write(token);
    m_socket->flush();
    m_sentToken = token;
    // The reply (or the limit) ends the hand-over.
}

void ActivationTokenSender::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_limitTimer->stop();
    emit finished();
}

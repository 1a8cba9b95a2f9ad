#include "update/HostCheck.h"

#include <QUrl>

namespace {

HostCheck::ConnectHook &connectHook()
{
    static HostCheck::ConnectHook hook;
    return hook;
}

// The port an address names, else its scheme's own.
quint16 portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int schemePort = scheme == QLatin1String("https") ? 443
        : scheme == QLatin1String("http")                   ? 80
                                                            : 21;
    return quint16(url.port(schemePort));
}

} // namespace

HostCheck::HostCheck(QObject *parent, std::chrono::milliseconds limit)
    : QObject(parent), m_limitTime(limit)
{
    connect(&m_socket, &QTcpSocket::hostFound, this, &HostCheck::slotSocketHostFound);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &HostCheck::slotSocketError);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this,
            [this] { slotSocketError(QAbstractSocket::SocketTimeoutError); });
}

bool HostCheck::check(const QUrl &url)
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
    m_answered = false;
    m_limit.start(m_limitTime);
    if (url.host().isEmpty()) {
        // Nothing to look up: answered (queued) as a failed lookup.
        slotSocketError(QAbstractSocket::HostNotFoundError);
        return false;
    }
    if (connectHook())
        connectHook()(m_socket, url.host(), portOf(url));
    else
        m_socket.connectToHost(url.host(), portOf(url));
    return true;
}

void HostCheck::slotSocketHostFound()
{
    // The name resolved: that is all the check asks.
    answerOnce(true);
}

void HostCheck::slotSocketError(QAbstractSocket::SocketError)
{
    answerOnce(false);
}

void HostCheck::answerOnce(bool hostFound)
{
    if (m_answered)
        return;
    m_answered = true;
    m_limit.stop();
    // The answer leaves the socket's own call first, because the receiver may
    // run a dialog.
    QMetaObject::invokeMethod(
        this,
        [this, hostFound] {
            m_socket.abort();
            emit finished(hostFound);
        },
        Qt::QueuedConnection);
}

void HostCheck::setConnectHook(ConnectHook hook)
{
    connectHook() = std::move(hook);
}

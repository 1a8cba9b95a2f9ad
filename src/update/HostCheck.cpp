#include "update/HostCheck.h"

#include <QUrl>

HostCheck::HostCheck(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::hostFound, this, &HostCheck::slotSocketHostFound);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &HostCheck::slotSocketError);
}

bool HostCheck::check(const QUrl &url)
{
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
    m_answered = false;
    if (url.host().isEmpty()) {
        // Nothing to look up: answered as a failed lookup, after the caller
        // has connected.
        QMetaObject::invokeMethod(
            this, [this] { slotSocketError(QAbstractSocket::HostNotFoundError); },
            Qt::QueuedConnection);
        return false;
    }
    m_socket.connectToHost(url.host(), quint16(url.port(21)));
    return true;
}

void HostCheck::slotSocketHostFound()
{
    if (m_answered)
        return;
    m_answered = true;
    // The name resolved: that is all the check asks. The connection itself
    // is not needed.
    QMetaObject::invokeMethod(&m_socket, &QTcpSocket::abort, Qt::QueuedConnection);
    emit finished(true);
}

void HostCheck::slotSocketError(QAbstractSocket::SocketError)
{
    if (m_answered)
        return;
    m_answered = true;
    m_socket.abort();
    emit finished(false);
}

#include "app/SceneNameConnection.h"

#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>

SceneNameConnection::SceneNameConnection(QLocalSocket *socket, qsizetype maxBytes,
                                         int messageLimitMs, QObject *parent)
    : QObject(parent),
      m_socket(socket),
      m_messageTimer(new QTimer(this)),
      m_trailingTimer(new QTimer(this)),
      m_maxBytes(maxBytes)
{
    m_socket->setParent(this);
    m_messageTimer->setSingleShot(true);
    m_trailingTimer->setSingleShot(true);
    m_trailingTimer->setInterval(kTrailingDataMs);
    connect(m_messageTimer, &QTimer::timeout, this, &SceneNameConnection::complete);
    connect(m_trailingTimer, &QTimer::timeout, this, &SceneNameConnection::complete);
    connect(m_socket, &QLocalSocket::readyRead, this, &SceneNameConnection::readAvailable);
    connect(m_socket, &QLocalSocket::disconnected, this, &SceneNameConnection::complete);
    m_messageTimer->start(messageLimitMs);
    // Bytes may have come with the connection already.
    QTimer::singleShot(0, this, &SceneNameConnection::readAvailable);
}

SceneNameConnection::~SceneNameConnection()
{
    m_socket->disconnect(this);
    m_socket->abort();
}

void SceneNameConnection::readAvailable()
{
    if (m_completed)
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty()) {
        if (m_socket->state() != QLocalSocket::ConnectedState)
            complete();
        return;
    }
    if (take(bytes))
        complete();
    else
        m_trailingTimer->start();
}

bool SceneNameConnection::take(const QByteArray &bytes)
{
    m_message += bytes.left(m_maxBytes + 1 - m_message.size());
    m_tooLong = m_message.size() > m_maxBytes;
    return m_tooLong;
}

void SceneNameConnection::complete()
{
    if (m_completed)
        return;
    m_completed = true;
    // What came with the end of the connection still belongs to the message.
    if (!m_tooLong)
        take(m_socket->readAll());
    m_messageTimer->stop();
    m_trailingTimer->stop();
    // Whatever still arrives is not read.
    disconnect(m_socket, &QLocalSocket::readyRead, this, nullptr);
    emit messageComplete(this, m_message, m_tooLong);
}

void SceneNameConnection::replyAndClose(const QByteArray &reply, int writeLimitMs)
{
    disconnect(m_socket, &QLocalSocket::disconnected, this, nullptr);
    if (m_socket->state() != QLocalSocket::ConnectedState) {
        deleteLater();
        return;
    }
    connect(m_socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    // A client that never reads or never closes cannot keep the connection.
    QTimer::singleShot(writeLimitMs, this, &QObject::deleteLater);
    // Closing a socket with unread bytes makes the peer lose the reply: read
    // and drop what still comes, and end only the sending side; the client
    // closes once it has the reply.
    connect(m_socket, &QLocalSocket::readyRead, this, [this] { m_socket->readAll(); });
    m_socket->readAll();
    m_socket->write(reply);
    m_socket->flush();
    const qintptr fd = m_socket->socketDescriptor();
    if (fd < 0 || m_socket->bytesToWrite() > 0 || ::shutdown(int(fd), SHUT_WR) != 0)
        m_socket->disconnectFromServer();
}

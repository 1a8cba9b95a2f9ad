/*
 * Carries out one hand-over per object. The constructor starts the overall timer and queues the
 * attempt, which blocks while it connects and writes. The reply, a socket error and the timeout
 * all end in finish(), where m_finished lets only the first of them emit the signal. The queued
 * attempt and the timer need a running event loop.
 */
#include "SceneNameSender.h"

#include "app/SceneNameChannel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

SceneNameSender::SceneNameSender(const Options &options, QObject *parent)
    : QObject(parent),
      m_options(options),
      m_socket(new QLocalSocket(this)),
      m_limitTimer(new QTimer(this))
{
    if (m_options.serverPath.isEmpty())
        m_options.serverPath = SceneNameChannel::socketPath();
    connect(m_socket, &QLocalSocket::errorOccurred, this, &SceneNameSender::slotError);
    connect(m_socket, &QLocalSocket::readyRead, this, &SceneNameSender::slotReadyRead);
    m_limitTimer->setSingleShot(true);
    connect(m_limitTimer, &QTimer::timeout, this, &SceneNameSender::finish);
    m_limitTimer->start(m_options.overallLimitMs);
    // Queued, so that the caller can connect to finished() before an attempt that fails at once
    // emits it.
    QTimer::singleShot(0, this, &SceneNameSender::slotConnectionServer);
}

SceneNameSender::~SceneNameSender()
{
    // Disconnected first, so that nothing abort() emits calls a slot of an object being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void SceneNameSender::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_limitTimer->stop();
    emit finished();
}

bool SceneNameSender::connectToServer()
{
    m_socket->abort();
    m_socket->connectToServer(m_options.serverPath, QIODevice::ReadWrite);
    return m_socket->waitForConnected(kConnectLimitMs);
}

void SceneNameSender::slotConnectionServer()
{
    if (m_finished)
        return;
    const QStringList arguments =
        m_options.arguments.isEmpty() ? QCoreApplication::arguments() : m_options.arguments;
    // The first argument is the program itself, so a path needs at least two; of several, the last
    // counts.
    const QString argument = arguments.size() < 2 ? QString() : arguments.last();
    if (argument.isEmpty()) {
        if (m_options.contactWithoutPath && connectToServer())
            m_socket->disconnectFromServer();
        finish();
        return;
    }
    // The first instance runs in another folder: a relative path would name
    // another file there.
    const QString path = QFileInfo(argument).absoluteFilePath();
    const QByteArray message = QFile::encodeName(path);
    // The limit counts encoded bytes, not characters: a non-ASCII character can take several.
    if (message.size() > SceneNameChannel::kMaxMessageBytes) {
        qCWarning(lcInstance) << "scene path too long to forward:" << message.size() << "bytes";
        finish();
        return;
    }
    if (!connectToServer()) {
        finish();
        return;
    }
    m_socket->write(message);
    // flush() may already have sent everything. waitForBytesWritten() then returns false with
    // nothing pending, which is why a failed wait ends the hand-over only while bytes remain.
    m_socket->flush();
    m_sentPath = path;
    // Not finished yet: the reply or the overall limit ends the hand-over.
    if (!m_socket->waitForBytesWritten(kWriteLimitMs) && m_socket->bytesToWrite() > 0)
        finish();
}

void SceneNameSender::slotReadyRead()
{
    // The reply's content does not matter; it only says the path arrived.
    m_socket->readAll();
    finish();
}

void SceneNameSender::slotError(QLocalSocket::LocalSocketError socketError)
{
    Q_UNUSED(socketError);
    finish();
}

/*
 * Receives what a second start of the program sends, acts on it and answers. HandOverServer
 * collects the bytes of a connection and passes the finished message to handleMessage, which
 * announces the contact, emits loadScene when the text names a file, brings the window forward and
 * then replies. The token socket's path is derived from the server path, so the two channels
 * belong together, and the token is fetched while the window is being raised.
 */
#include "SceneNameReceiver.h"

#include "app/ActivationTokenChannel.h"
#include "app/ActivationTokenReceiver.h"
#include "app/HandOverServer.h"
#include "app/SceneNameChannel.h"
#include "app/SceneNameConnection.h"
#include "app/SceneNameLogText.h"
#include "app/WaylandActivation.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QWidget>

// m_serverPath has to stay declared before the server and the token receiver, because both are
// built from the member and not from the argument, which may be empty.
SceneNameReceiver::SceneNameReceiver(QObject *parent, const QString &serverPath)
    : QObject(parent),
      m_serverPath(serverPath.isEmpty() ? SceneNameChannel::socketPath() : serverPath),
      m_server(new HandOverServer(this, m_serverPath, SceneNameChannel::kMaxMessageBytes,
                                  kDataLimitMs, false)),
      m_tokenReceiver(
          new ActivationTokenReceiver(this, ActivationTokenChannel::socketPathFor(m_serverPath)))
{
    connect(m_server, &HandOverServer::messageComplete, this, &SceneNameReceiver::handleMessage);
    if (m_server->isListening()) {
        qCInfo(lcInstance).noquote() << "listening at" << m_serverPath;
    } else {
        qCInfo(lcInstance).noquote() << "not listening at" << m_serverPath;
    }
}

SceneNameReceiver::~SceneNameReceiver() = default;

bool SceneNameReceiver::isListening() const
{
    return m_server->isListening();
}

void SceneNameReceiver::setMessageLimit(int ms)
{
    m_server->setMessageLimit(ms);
}

void SceneNameReceiver::connectionClient()
{
    m_server->acceptConnections();
}

void SceneNameReceiver::handleMessage(SceneNameConnection *connection, const QByteArray &message,
                                      bool tooLong)
{
    qCInfo(lcInstance) << "contacted by a second instance";
    emit contacted();
    if (tooLong) {
        qCWarning(lcInstance) << "refused a message longer than a path";
    } else {
        // The bytes are read as a file name in the local encoding. An empty message is a contact
        // without a scene: it loads nothing, but still raises the window and gets its reply.
        const QString path = QFile::decodeName(message);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            qCInfo(lcInstance).noquote() << "loadScene:" << SceneNameLogText::escaped(message);
            emit loadScene(path);
        } else if (!path.isEmpty()) {
            qCInfo(lcInstance).noquote()
                << "ignored a path that names no file:" << SceneNameLogText::escaped(message);
        }
    }
    raiseParentWindow();
    connection->replyAndClose(SceneNameChannel::kReply, kWriteLimitMs);
}

// On X11 the second instance asks the window manager to activate this window;
// elsewhere nobody outside can, so the window raises itself: on Wayland with the
// activation token the second start was launched with, where it forwarded one
// and the compositor takes them.
void SceneNameReceiver::raiseParentWindow()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return;
    auto *widget = qobject_cast<QWidget *>(parent());
    if (!widget)
        return;
    QWidget *window = widget->window();
    // Raising alone would leave a minimised window out of sight.
    if (window->isMinimized())
        window->showNormal();
    const QByteArray token = m_tokenReceiver->takeToken();
    if (!token.isEmpty() && WaylandActivation::activate(window->windowHandle(), token)) {
        qCInfo(lcInstance) << "activated the window with the second start's token";
        return;
    }
    window->raise();
    window->activateWindow();
}

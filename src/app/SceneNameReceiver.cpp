/*
 * Serves the socket through which a second start contacts this instance. Each client becomes a
 * SceneNameConnection child, and its complete message goes to handleMessage, which emits
 * contacted, emits loadScene for an existing file, raises the window and replies. A separate
 * ActivationTokenReceiver collects the token that raising may need. m_connections limits the open
 * connections, and further clients wait in the server's queue.
 */
#include "SceneNameReceiver.h"

#include "app/ActivationTokenChannel.h"
#include "app/ActivationTokenReceiver.h"
#include "app/PrivateLocalServer.h"
#include "app/SceneNameChannel.h"
#include "app/SceneNameConnection.h"
#include "app/WaylandActivation.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

// The token socket's path is derived from m_serverPath, so that member has to be initialised
// before m_tokenReceiver. A custom server path thereby gets a token socket of its own.
SceneNameReceiver::SceneNameReceiver(QObject *parent, const QString &serverPath)
    : QObject(parent),
      m_serverPath(serverPath.isEmpty() ? SceneNameChannel::socketPath() : serverPath),
      m_server(new QLocalServer(this)),
      m_tokenReceiver(
          new ActivationTokenReceiver(this, ActivationTokenChannel::socketPathFor(m_serverPath)))
{
    if (listenSafely()) {
        connect(m_server, &QLocalServer::newConnection, this, &SceneNameReceiver::connectionClient);
        qCInfo(lcInstance).noquote() << "listening at" << m_serverPath;
    } else {
        qCInfo(lcInstance).noquote() << "not listening at" << m_serverPath;
    }
}

SceneNameReceiver::~SceneNameReceiver()
{
    // Before the server goes: a connection's end looks at the server's queue.
    for (SceneNameConnection *connection :
         findChildren<SceneNameConnection *>(Qt::FindDirectChildrenOnly)) {
        // Without this, each deletion would run the destroyed handler below, which could queue new
        // accepts on a receiver that is going away.
        disconnect(connection, nullptr, this, nullptr);
        delete connection;
    }
    m_server->close(); // removes the socket file
}

bool SceneNameReceiver::isListening() const
{
    return m_server->isListening();
}

bool SceneNameReceiver::listenSafely()
{
    return PrivateLocalServer::listen(*m_server, m_serverPath);
}

void SceneNameReceiver::connectionClient()
{
    // When the limit is reached, the loop leaves clients pending; the destroyed handler picks them
    // up later.
    while (m_connections < kMaxConnections) {
        QLocalSocket *client = m_server->nextPendingConnection();
        if (!client)
            return;
        ++m_connections;
        auto *connection = new SceneNameConnection(client, SceneNameChannel::kMaxMessageBytes,
                                                   m_messageLimitMs, this);
        connect(connection, &SceneNameConnection::messageComplete, this,
                &SceneNameReceiver::handleMessage);
        // The count follows the connection object's lifetime, so a place is freed however the
        // connection ended. Accepting is queued so that no new connection is created in the middle
        // of the old one's destruction.
        connect(connection, &QObject::destroyed, this, [this] {
            --m_connections;
            // Connections that waited for a free place.
            if (m_server->hasPendingConnections())
                QMetaObject::invokeMethod(this, &SceneNameReceiver::connectionClient,
                                          Qt::QueuedConnection);
        });
    }
}

// An empty message is a valid contact that just raises the window. Overlong messages and paths
// that name no file load nothing, yet they raise the window and get the reply as well.
void SceneNameReceiver::handleMessage(SceneNameConnection *connection, const QByteArray &message,
                                      bool tooLong)
{
    qCInfo(lcInstance) << "contacted by a second instance";
    emit contacted();
    if (tooLong) {
        qCWarning(lcInstance) << "refused a message longer than a path";
    } else {
        const QString path = QFile::decodeName(message);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            qCInfo(lcInstance).noquote() << "loadScene:" << path;
            emit loadScene(path);
        } else if (!path.isEmpty()) {
            qCInfo(lcInstance).noquote() << "ignored a path that names no file:" << path;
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
    // The parent is optional for raising: without a widget there, contacts are still handled and
    // answered.
    auto *widget = qobject_cast<QWidget *>(parent());
    if (!widget)
        return;
    QWidget *window = widget->window();
    // Raising does not restore a minimised window, so that comes first.
    if (window->isMinimized())
        window->showNormal();
    // Taking the token uses it up, even if the activation then fails. One that arrives after this
    // point stays with the token receiver for a later contact, until it expires.
    const QByteArray token = m_tokenReceiver->takeToken();
    if (!token.isEmpty() && WaylandActivation::activate(window->windowHandle(), token)) {
        qCInfo(lcInstance) << "activated the window with the second start's token";
        return;
    }
    // Reached without a usable token; the window system may ignore the activation request.
    window->raise();
    window->activateWindow();
}

#include "SceneNameReceiver.h"

#include "app/SceneNameChannel.h"
#include "app/SceneNameConnection.h"
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {

constexpr int kProbeLimitMs = 500;
constexpr std::chrono::milliseconds kSetupLockLimit{3000};

} // namespace

SceneNameReceiver::SceneNameReceiver(QObject *parent, const QString &serverPath)
    : QObject(parent),
      m_serverPath(serverPath.isEmpty() ? SceneNameChannel::socketPath() : serverPath),
      m_server(new QLocalServer(this))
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
        disconnect(connection, nullptr, this, nullptr);
        delete connection;
    }
    m_server->close(); // removes the socket file
}

bool SceneNameReceiver::isListening() const
{
    return m_server->isListening();
}

// Copies of the program in other folders share the socket path, so checking for
// a live server and listening must not interleave with another copy doing the
// same; a short lock beside the socket serialises it. QLocalServer would take
// over a live socket silently, so it is only called when none answers.
bool SceneNameReceiver::listenSafely()
{
    if (m_serverPath.isEmpty())
        return false; // no private runtime folder
    kxplatform::FileLock setupLock(
        QFile::encodeName(m_serverPath + QStringLiteral(".lock")).toStdString());
    if (!setupLock.lock(kSetupLockLimit))
        return false;

    const QFileInfo existing(m_serverPath);
    if (existing.exists() || existing.isSymLink()) {
        QLocalSocket probe;
        probe.connectToServer(m_serverPath);
        if (probe.waitForConnected(kProbeLimitMs)) {
            probe.abort();
            return false; // another instance answers there
        }
        if (probe.error() != QLocalSocket::ConnectionRefusedError)
            return false; // not known to be stale: leave it
        if (!QFile::remove(m_serverPath))
            return false;
        qCInfo(lcInstance).noquote() << "removed stale socket" << m_serverPath;
    }
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(m_serverPath);
}

void SceneNameReceiver::connectionClient()
{
    while (m_connections < kMaxConnections) {
        QLocalSocket *client = m_server->nextPendingConnection();
        if (!client)
            return;
        ++m_connections;
        auto *connection = new SceneNameConnection(client, SceneNameChannel::kMaxMessageBytes,
                                                   m_messageLimitMs, this);
        connect(connection, &SceneNameConnection::messageComplete, this,
                &SceneNameReceiver::handleMessage);
        connect(connection, &QObject::destroyed, this, [this] {
            --m_connections;
            // Connections that waited for a free place.
            if (m_server->hasPendingConnections())
                QMetaObject::invokeMethod(this, &SceneNameReceiver::connectionClient,
                                          Qt::QueuedConnection);
        });
    }
}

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
// elsewhere nobody outside can, so the window raises itself.
void SceneNameReceiver::raiseParentWindow()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return;
    auto *widget = qobject_cast<QWidget *>(parent());
    if (!widget)
        return;
    QWidget *window = widget->window();
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

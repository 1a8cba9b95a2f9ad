#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class SceneNameConnection;

// One socket of the single-instance hand-over, listened on the safe way
// (PrivateLocalServer: this user only, stale sockets removed, a live one left
// alone). At most kMaxConnections messages are read at a time; later
// connections wait in the server's queue. Each message is read as its bytes
// come and bounded in size and time (SceneNameConnection); the owner answers it
// from messageComplete. Where asked, a peer of another user is refused before
// anything is read.
class HandOverServer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxConnections = 4;

    HandOverServer(QObject *parent, const QString &path, int maxMessageBytes, int messageLimitMs,
                   bool refuseOtherUsers);
    ~HandOverServer() override;

    bool isListening() const;
    // Applies to connections accepted from then on.
    void setMessageLimit(int ms) { m_messageLimitMs = ms; }
    // Takes the waiting connections while there is room (also called by the
    // server's newConnection).
    void acceptConnections();

signals:
    void messageComplete(SceneNameConnection *connection, const QByteArray &message, bool tooLong);
    // A connection of another user was refused.
    void refusedOtherUser();

private:
    QLocalServer *m_server;
    int m_maxMessageBytes;
    int m_messageLimitMs;
    bool m_refuseOtherUsers;
    int m_connections = 0;
};

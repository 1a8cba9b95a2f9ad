#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class HandOverServer;
class SceneNameConnection;

// The first instance's side of the activation-token channel
// (ActivationTokenChannel): keeps the last valid token a second start handed
// over, for the raise that the same start's scene-name contact asks for next.
// Like the scene-name socket it is open to this user only, and a connection from
// another user is refused as well; a message that is no token (too long, empty,
// control characters or spaces) is dropped. Each message is read without blocking
// and bounded in time (SceneNameConnection), and every sender gets the reply.
class ActivationTokenReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMessageLimitMs = 2000;
    static constexpr int kWriteLimitMs = 2000;
    // A token older than this is not used: its second start has given up by then.
    static constexpr int kTokenLifetimeMs = 10000;

    ActivationTokenReceiver(QObject *parent, const QString &serverPath);
    ~ActivationTokenReceiver() override;

    bool isListening() const;
    QString serverPath() const { return m_serverPath; }

    // The token received last, if it is not too old; it is used once.
    QByteArray takeToken();

signals:
    // A valid token arrived.
    void tokenReceived();
    // A connection or message was refused.
    void refused();

private:
    void handleMessage(SceneNameConnection *connection, const QByteArray &message, bool tooLong);

    QString m_serverPath;
    HandOverServer *m_server;
    QByteArray m_token;
    QElapsedTimer m_tokenAge;
};

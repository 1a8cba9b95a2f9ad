#pragma once

#include <QObject>
#include <QString>

class ActivationTokenReceiver;
class HandOverServer;
class SceneNameConnection;

// The first instance's side of the hand-over: listens on the scene-name socket
// and emits loadScene(file) for every forwarded path that names an existing
// file, then replies. Nothing here blocks the user-interface thread: each
// connection is read as its bytes come (SceneNameConnection), and the whole
// message is bounded to kDataLimitMs. A stale socket left by a crash is removed before
// listening; a socket on which another installation's instance answers is left
// alone, and forwarding is then unavailable. When the program cannot be raised
// from outside (no X11), each contact also raises the parent's window, with the
// activation token that the same second start handed over just before on the
// channel beside this one (ActivationTokenReceiver), when there is one.
class SceneNameReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDataLimitMs = 5000;
    static constexpr int kWriteLimitMs = 30000;

    // `serverPath` empty: SceneNameChannel::socketPath().
    explicit SceneNameReceiver(QObject *parent, const QString &serverPath = QString());
    ~SceneNameReceiver() override;

    bool isListening() const;
    ActivationTokenReceiver *tokenReceiver() const { return m_tokenReceiver; }
    QString serverPath() const { return m_serverPath; }
    // The limit of one whole message (tests shorten it).
    void setMessageLimit(int ms);

signals:
    void loadScene(const QString &file);
    // A second instance made contact (with or without a path).
    void contacted();

public slots:
    void connectionClient();

private:
    void raiseParentWindow();
    void handleMessage(SceneNameConnection *connection, const QByteArray &message, bool tooLong);

    QString m_serverPath;
    HandOverServer *m_server = nullptr;
    ActivationTokenReceiver *m_tokenReceiver = nullptr;
};

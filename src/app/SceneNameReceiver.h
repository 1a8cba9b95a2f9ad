#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// The first instance's side of the hand-over: listens on the scene-name socket
// and emits loadScene(file) for every forwarded path that names an existing
// file, then replies. A stale socket left by a crash is removed before
// listening; a socket on which another installation's instance answers is left
// alone, and forwarding is then unavailable. When the program cannot be raised
// from outside (no X11), each contact also raises the parent's window.
class SceneNameReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDataLimitMs = 5000;
    static constexpr int kWriteLimitMs = 30000;
    // The message has no terminator: after the first bytes, anything that
    // follows within this time still belongs to it.
    static constexpr int kTrailingDataMs = 50;

    // `serverPath` empty: SceneNameChannel::socketPath().
    explicit SceneNameReceiver(QObject *parent, const QString &serverPath = QString());
    ~SceneNameReceiver() override;

    bool isListening() const;
    QString serverPath() const { return m_serverPath; }

signals:
    void loadScene(const QString &file);
    // A second instance made contact (with or without a path).
    void contacted();

public slots:
    void connectionClient();

private:
    bool listenSafely();
    void raiseParentWindow();

    QString m_serverPath;
    QLocalServer *m_server = nullptr;
};

#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>

class QUrl;

// Whether the download host can be reached: resolving its name is enough.
// The answer comes as finished(bool), without blocking the caller, and within
// the time limit (30 s unless given): a lookup that never answers counts as
// failed.
class HostCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kTimeLimit{30000};

    explicit HostCheck(QObject *parent = nullptr, std::chrono::milliseconds limit = kTimeLimit);

    // Starts the check of `url`'s host, on the port it names or its
    // scheme's own (FTP 21, HTTP 80, HTTPS 443); the answer is finished().
    // Returns whether a check was started.
    bool check(const QUrl &url);

    // Test seam: replaces the socket's connectToHost (host, port) while set,
    // so a test can stand for a lookup that never answers.
    using ConnectHook = std::function<void(QTcpSocket &, const QString &, quint16)>;
    static void setConnectHook(ConnectHook hook);

signals:
    void finished(bool hostFound);

public slots:
    void slotSocketHostFound();
    void slotSocketError(QAbstractSocket::SocketError error);

private:
    // Reports the first answer only, queued.
    void answerOnce(bool hostFound);
    QTcpSocket m_socket;
    QTimer m_limit;
    std::chrono::milliseconds m_limitTime;
    bool m_answered = true;
};

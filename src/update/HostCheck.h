#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QTcpSocket>

class QUrl;

// Whether the download host can be reached: resolving its name is enough.
// The answer comes as finished(bool), without blocking the caller.
class HostCheck : public QObject
{
    Q_OBJECT

public:
    explicit HostCheck(QObject *parent = nullptr);

    // Starts the check of `url`'s host and port; the answer is finished().
    // Returns whether a check was started.
    bool check(const QUrl &url);

signals:
    void finished(bool hostFound);

public slots:
    void slotSocketHostFound();
    void slotSocketError(QAbstractSocket::SocketError error);

private:
    // Reports the first answer only, queued.
    void answerOnce(bool hostFound);
    QTcpSocket m_socket;
    bool m_answered = true;
};

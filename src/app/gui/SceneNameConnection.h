#pragma once

#include <QByteArray>
#include <QObject>

class QLocalSocket;
class QTimer;

// One second start talking to the first instance, read without blocking: the
// message has no terminator, so it is complete when nothing more came for
// kTrailingDataMs after the last bytes, when the client stops sending or
// disconnects, or when the whole message has taken kMessageLimitMs; a silent
// or trickling client never holds the window longer than that. A message
// longer than kMaxBytes is cut short and marked too long. Owns the socket.
class SceneNameConnection : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMessageLimitMs = 5000;
    static constexpr int kTrailingDataMs = 50;

    SceneNameConnection(QLocalSocket *socket, qsizetype maxBytes, int messageLimitMs,
                        QObject *parent);
    ~SceneNameConnection() override;

    // Writes the reply and ends the sending side; the object deletes itself
    // once the client has closed (or after `writeLimitMs`).
    void replyAndClose(const QByteArray &reply, int writeLimitMs);

signals:
    // Once: what arrived, and whether it was longer than the limit.
    void messageComplete(SceneNameConnection *connection, const QByteArray &message, bool tooLong);

private:
    void readAvailable();
    // Adds to the message; true when it is now too long.
    bool take(const QByteArray &bytes);
    void complete();

    QLocalSocket *m_socket;
    QTimer *m_messageTimer;
    QTimer *m_trailingTimer;
    QByteArray m_message;
    qsizetype m_maxBytes;
    bool m_tooLong = false;
    bool m_completed = false;
};

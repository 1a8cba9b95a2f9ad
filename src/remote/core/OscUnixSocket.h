#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A Unix datagram socket at a path, for OSC from this user's own programs
// (liblo's osc.unix:// URLs). The file is made mode 0600 in the private
// runtime folder, so no other user can write to it; whoever can needs no
// token. Answers go to the sender's own socket path when it has one.
class OscUnixSocket : public QObject
{
    Q_OBJECT

public:
    explicit OscUnixSocket(QObject *parent = nullptr);
    ~OscUnixSocket() override;

    // Replaces a stale file at `path`. False (and nothing bound) on failure.
    bool bind(const QString &path);
    void close();
    const QString &path() const { return m_path; }
    bool isBound() const { return m_fd >= 0; }

    // Reads one pending datagram into `buffer` (at most `capacity` bytes; a
    // longer one is cut there and its true size returned). -1 when none is
    // pending. `sender` is the sender's path, empty when it has none.
    qint64 read(char *buffer, qint64 capacity, QString &sender);
    void send(const QByteArray &bytes, const QString &to);

signals:
    void readyRead();

private:
    int m_fd = -1;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
};

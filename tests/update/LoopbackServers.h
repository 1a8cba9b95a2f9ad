#pragma once

// Servers on 127.0.0.1 that a test starts for itself and stops when done:
// Debian's Python HTTP server and pyftpdlib over a folder, and a server that
// accepts a transfer and then sends nothing more.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A free port of 127.0.0.1 at the time of asking.
quint16 freeLoopbackPort();

class PythonServer
{
public:
    ~PythonServer();
    // Serves `root` over HTTP; false when it did not come up.
    bool startHttp(const QString &root);
    // Serves `root` read-only to anonymous FTP users; with `bytesPerSecond`
    // above 0 file data leaves the server at most that fast.
    bool startFtp(const QString &root, int bytesPerSecond = 0);
    quint16 port() const { return m_port; }
    QString url(const QString &path = {}) const;
    QString ftpUrl(const QString &path = {}) const;
    QByteArray log();

private:
    bool start(const QStringList &arguments);

    QProcess m_process;
    quint16 m_port = 0;
};

// Answers each connection with an HTTP header and a few body bytes of a
// longer announced body, then keeps the connection open and silent.
class StallingServer : public QTcpServer
{
public:
    bool start();
    QString url(const QString &path) const;
    int connections() const { return m_connections; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QList<QTcpSocket *> m_sockets;
    int m_connections = 0;
};

// Answers HTTP requests by path with what the test set: a whole raw answer
// (status line, header and body), or a header followed by an endless body
// that is written as fast as the client reads it.
class ScriptedHttpServer : public QTcpServer
{
public:
    bool start();
    QString url(const QString &path) const;
    void answer(const QByteArray &path, const QByteArray &raw) { m_answers.insert(path, raw); }
    void endless(const QByteArray &path, const QByteArray &header)
    {
        m_endless.insert(path, header);
    }
    // Body bytes sent on endless answers so far.
    qint64 endlessBytes() const { return m_endlessBytes; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void feed(QTcpSocket *socket);

    QHash<QByteArray, QByteArray> m_answers;
    QHash<QByteArray, QByteArray> m_endless;
    qint64 m_endlessBytes = 0;
};

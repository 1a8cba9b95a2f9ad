#pragma once

// Servers on 127.0.0.1 that a test starts for itself and stops when done:
// Debian's Python HTTP server and pyftpdlib over a folder, and a server that
// accepts a transfer and then sends nothing more.

#include <QByteArray>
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
    // Serves `root` read-only to anonymous FTP users.
    bool startFtp(const QString &root);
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

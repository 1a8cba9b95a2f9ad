/*
 * Runs Python servers as child processes and offers an in-process server that stalls, so download
 * code can be tried without a network. The start functions pick a port, launch the interpreter and
 * return only once a connection succeeds or the wait is given up. The URL functions therefore make
 * sense only after a successful start.
 */
#include "LoopbackServers.h"

#include <QDeadlineTimer>
#include <QThread>

quint16 freeLoopbackPort()
{
    // Listening without a port number lets the system choose one; the probe closes on return,
    // which frees it for the server. 0 means that listening failed.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

PythonServer::~PythonServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Asks first and kills after three seconds, so a hanging server cannot hold up the test
        // run for long.
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool PythonServer::start(const QStringList &arguments)
{
    // Merged so that log() also returns what the server writes to its error stream.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Debian's own interpreter: it has the server modules installed.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool PythonServer::startHttp(const QString &root)
{
    m_port = freeLoopbackPort();
    return start({"-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", root,
                  QString::number(m_port)});
}

bool PythonServer::startFtp(const QString &root)
{
    m_port = freeLoopbackPort();
    return start(
        {"-u", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(m_port), "-d", root});
}

QString PythonServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QString PythonServer::ftpUrl(const QString &path) const
{
    // Carries no port; the client has to get it from port().
    return QStringLiteral("ftp://127.0.0.1%1").arg(path);
}

QByteArray PythonServer::log()
{
    // Empties the buffer: a second call returns only newer output.
    return m_process.readAll();
}

bool StallingServer::start()
{
    return listen(QHostAddress::LocalHost);
}

QString StallingServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void StallingServer::incomingConnection(qintptr descriptor)
{
    // The server is the parent, so the socket stays open until the server is destroyed.
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    ++m_connections;
    m_sockets << socket;
    // Once the request has come, a header and three bytes of a thousand.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        socket->readAll();
        // The body stops 997 bytes short of the announced length, so the client keeps waiting.
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 1000\r\n\r\nabc");
    });
}

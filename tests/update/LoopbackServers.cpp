/*
 * Runs throwaway servers on the loopback address so that download code can be tested against real
 * sockets. The Python-backed server is a child process: a start call picks a port, launches the
 * interpreter and polls that port until it accepts a connection, and the URL helpers then read the
 * same stored port. The other two servers live inside the test process and take over each accepted
 * socket themselves, so they answer only while the event loop of their thread runs.
 */
#include "LoopbackServers.h"

#include <QDeadlineTimer>
#include <QThread>

#include <memory>

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    // No port is given, so the system picks a free one. The probe closes when the function
    // returns, which leaves the number for a server to bind; 0 means that listening failed.
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

PythonServer::~PythonServer()
{
    // A polite stop comes first, then a kill, with up to three seconds for each, so a hanging
    // interpreter delays the test by about six seconds at most.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool PythonServer::start(const QStringList &arguments)
{
    // Merging the channels lets log() return standard output and error output in one stream.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Debian's own interpreter: it has the server modules installed.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            return false;
        // A started process is not yet a listening server, so readiness is tested with a real
        // connection. Each round uses a new socket, which closes on leaving the scope.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            return true;
        // A refused connection fails at once, so without this pause the loop would spin.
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

bool PythonServer::startFtp(const QString &root, int bytesPerSecond)
{
    m_port = freeLoopbackPort();
    if (bytesPerSecond <= 0)
        return start({"-u", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(m_port),
                      "-d", root});
    // pyftpdlib's throttled data channel, for a server that drips.
    const QString script =
        QStringLiteral("import sys\n"
                       "from pyftpdlib.authorizers import DummyAuthorizer\n"
                       "from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler\n"
                       "from pyftpdlib.servers import FTPServer\n"
                       "a = DummyAuthorizer()\n"
                       "a.add_anonymous(sys.argv[1])\n"
                       "d = ThrottledDTPHandler\n"
                       "d.write_limit = int(sys.argv[3])\n"
                       "d.ac_out_buffer_size = max(1, int(sys.argv[3]) // 4)\n"
                       "h = FTPHandler\n"
                       "h.authorizer = a\n"
                       "h.dtp_handler = d\n"
                       "h.use_sendfile = False\n"
                       "FTPServer(('127.0.0.1', int(sys.argv[2])), h).serve_forever()\n");
    // With "-c" Python puts the first extra argument in sys.argv[1], so this order must match the
    // script: folder, port, rate. At 4000 bytes a second the script's send buffer is 1000 bytes;
    // at 3 the division gives 0 and max() raises it to 1.
    return start(
        {"-u", "-c", script, root, QString::number(m_port), QString::number(bytesPerSecond)});
}

QString PythonServer::url(const QString &path) const
{
    // The port goes in before the path: an escape such as "%20" in a path inserted first would be
    // taken for a place marker by the second arg(). A path needs its own leading slash.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QString PythonServer::ftpUrl(const QString &path) const
{
    return QStringLiteral("ftp://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QByteArray PythonServer::log()
{
    // Reading drains the buffer, so a second call returns only what arrived since the first.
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
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    // Counts accepted connections, including those that never send a request.
    ++m_connections;
    m_sockets << socket;
    // Once the request has come, a header and three bytes of a thousand.
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        socket->readAll();
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nContent-Length: 1000\r\n\r\nabc");
    });
}

bool ScriptedHttpServer::start()
{
    return listen(QHostAddress::LocalHost);
}

QString ScriptedHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void ScriptedHttpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    // The buffer is owned by the lambda through the shared pointer, so each connection collects
    // its own request, even when it arrives in several pieces.
    auto request = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        if (request->endsWith("\r\n\r\n"))
            return; // answered already
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n"))
            return;
        // From "GET /a.zip HTTP/1.1" the second word, "/a.zip", is the lookup key. A line without
        // a second word gives an empty key.
        const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
        const QByteArray path = line.value(1);
        // Cutting off everything after the blank line makes the buffer end in it, which is the
        // mark for "answered already" tested above.
        request->resize(request->indexOf("\r\n\r\n") + 4);
        if (m_endless.contains(path)) {
            socket->write(m_endless.value(path));
            // Each time the socket reports written bytes the queue is topped up, so the client's
            // reading speed sets the pace.
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket,
                             [this, socket] { feed(socket); });
            feed(socket);
            return;
        }
        socket->write(m_answers.value(
            path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
        // Closing waits for the queued answer to be written; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
    });
}

void ScriptedHttpServer::feed(QTcpSocket *socket)
{
    static const QByteArray chunk(qsizetype(64) * 1024, 'x');
    // Stops once 256 KiB are waiting, so a slow client cannot make memory grow without end. The
    // counter rises as chunks are queued and leaves out the header.
    while (socket->state() == QAbstractSocket::ConnectedState
           && socket->bytesToWrite() < 4 * chunk.size()) {
        socket->write(chunk);
        m_endlessBytes += chunk.size();
    }
}

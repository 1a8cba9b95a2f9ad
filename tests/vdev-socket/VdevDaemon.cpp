/*
 * Runs the device daemon and its control tool as child processes for the tests. start() launches
 * the daemon and polls its socket, stop() ends it and judges how it exited, and the destructor
 * ends one still running. Both programs' paths and the socket path come from the environment.
 */
#include "VdevDaemon.h"

#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

VdevDaemon::VdevDaemon(QStringList extraArgs) : m_args(std::move(extraArgs))
{
    // The daemon's error output goes straight to the test's own.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

VdevDaemon::~VdevDaemon()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString VdevDaemon::socketPath()
{
    return qEnvironmentVariable("KX460_VDEV_SOCKET");
}

QString VdevDaemon::binary(const QString &name)
{
    return qEnvironmentVariable("KX460_BIN_DIR") + QLatin1Char('/') + name;
}

bool VdevDaemon::answers()
{
    const QByteArray path = socketPath().toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zeroed and the copy leaves out the last byte, so the path ends in a NUL.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

bool VdevDaemon::start()
{
    m_process.start(binary(QStringLiteral("kx460-vdev")),
                    QStringList{QStringLiteral("--socket"), socketPath()} + m_args);
    if (!m_process.waitForStarted(5000))
        return false;
    // The wait also ends when the daemon dies, so a failed start need not take the full 10 s. The
    // state is checked again to tell the two outcomes apart.
    return QTest::qWaitFor([this] { return m_process.state() != QProcess::Running || answers(); },
                           10000)
        && m_process.state() == QProcess::Running;
}

bool VdevDaemon::stop()
{
    // A daemon that already ended by itself counts as a failed stop.
    if (m_process.state() == QProcess::NotRunning)
        return false;
    m_process.terminate();
    return m_process.waitForFinished(10000) && m_process.exitStatus() == QProcess::NormalExit
        && m_process.exitCode() == 0;
}

void VdevDaemon::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

CtlRun runCtl(const QStringList &args)
{
    QProcess p;
    p.start(VdevDaemon::binary(QStringLiteral("kx460-vdevctl")), args);
    CtlRun run;
    if (!p.waitForFinished(15000)) {
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("kx460-vdevctl did not finish");
        return run;
    }
    // A crash gives -1, as does a run that timed out above.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A real kx460-vdev for a test, started from $KX460_BIN_DIR on the test's own
// socket ($KX460_VDEV_SOCKET, private to the test's sandbox).
class VdevDaemon
{
public:
    explicit VdevDaemon(QStringList extraArgs = {});
    ~VdevDaemon();

    // Starts the daemon and waits until it answers on the socket.
    bool start();
    // SIGTERM, then waits for the end. True when it ended with exit code 0.
    bool stop();
    void kill();
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

    static QString socketPath();
    static QString binary(const QString &name);
    // Whether something accepts connections on the socket.
    static bool answers();

private:
    QStringList m_args;
    QProcess m_process;
};

// One run of kx460-vdevctl.
struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};
CtlRun runCtl(const QStringList &args);

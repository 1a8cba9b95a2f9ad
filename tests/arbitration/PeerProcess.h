/*
 * Starts the peer program under the test's prefix and gathers its standard output line by line.
 * Output is read only inside waitForLine(), so lines() shows what had arrived by the last such
 * wait. The destructor kills a peer that still runs.
 */
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <csignal>

// kx460-peer run by a test, with its report lines collected.
class PeerProcess
{
public:
    explicit PeerProcess(const QString &prefix) : m_prefix(prefix)
    {
        // Errors go straight to the test's own error output and never mix with the report lines.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~PeerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QStringList &arguments)
    {
        m_process.start(qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/kx460-peer"),
                        QStringList{QStringLiteral("--prefix"), m_prefix} + arguments);
        return m_process.waitForStarted(5000);
    }

    // Waits up to `ms` for the report `line`; true when it came.
    bool waitForLine(const QString &line, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            // Reading comes before the state check, so the last line of a peer that has just ended
            // is still found. Lines are kept, so one that came during an earlier wait matches at
            // once.
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
            if (m_lines.contains(line))
                return true;
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    bool waitForFinished(int ms = 5000)
    {
        // QProcess::waitForFinished() returns false for a process that has already ended, hence
        // the state check first.
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }
    int exitCode() const { return m_process.exitCode(); }
    QStringList lines() const { return m_lines; }

private:
    QString m_prefix;
    QProcess m_process;
    QStringList m_lines;
};

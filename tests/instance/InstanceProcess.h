/*
 * Runs a program as a child process and keeps its output as one list of trimmed lines for tests to
 * search, count or wait on. After start(), the line queries call collect(), which moves complete
 * lines from both channels into m_lines. The list is not cleared, so text seen once is found again
 * later.
 */
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <csignal>

// A start of the program under test, with its stdout and stderr lines
// collected (the single-instance classes log on the "kx460.instance" category).
class InstanceProcess
{
public:
    InstanceProcess() = default;
    ~InstanceProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QString &program, const QStringList &arguments,
               const QString &workingFolder = QString(),
               const QStringList &extraEnvironment = QStringList())
    {
        if (!workingFolder.isEmpty())
            m_process.setWorkingDirectory(workingFolder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Splits at the first '=' only: "A=b=c" gives the name A and the value "b=c". An entry
        // replaces an inherited variable of that name.
        for (const QString &entry : extraEnvironment)
            environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
        m_process.setProcessEnvironment(environment);
        m_process.start(program, arguments);
        return m_process.waitForStarted(5000);
    }

    // Waits up to `ms` for a line containing `text` on either channel.
    bool waitForLine(const QString &text, int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            collect();
            if (hasLine(text))
                return true;
            // Tested after the search, so lines written just before the child ended still count.
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            // The wait answers to the current read channel only, and collect() leaves that at
            // stderr. Slices of at most 100 ms keep stdout lines from waiting for the whole
            // deadline.
            m_process.waitForReadyRead(
                int(qBound<qint64>(qint64(1), deadline.remainingTime(), qint64(100))));
        }
    }

    bool hasLine(const QString &text)
    {
        collect();
        for (const QString &line : std::as_const(m_lines)) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    // Lines equal to `text`.
    int countLines(const QString &text)
    {
        collect();
        return int(m_lines.count(text));
    }

    // Lines containing `text`.
    int countLinesContaining(const QString &text)
    {
        collect();
        return int(std::count_if(m_lines.cbegin(), m_lines.cend(),
                                 [&text](const QString &line) { return line.contains(text); }));
    }

    bool waitForFinished(int ms)
    {
        // QProcess::waitForFinished() returns false for a process that has already ended, so the
        // state is tested first.
        const bool ended =
            m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
        collect();
        return ended;
    }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    void kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
    QString output()
    {
        collect();
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    void collect()
    {
        for (QProcess::ProcessChannel channel :
             {QProcess::StandardOutput, QProcess::StandardError}) {
            m_process.setReadChannel(channel);
            // A part line stays in QProcess's buffer until its newline comes. In each pass stdout
            // lines go in before stderr lines, whatever order they were written in.
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        }
    }

    QProcess m_process;
    QStringList m_lines;
};

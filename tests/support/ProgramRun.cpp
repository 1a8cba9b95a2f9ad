/*
 * Runs a program to its end with all its output in one text, and finds processes by the executable
 * they run. Failures to start or to end in time are described in that text, while exitCode is set
 * only after a normal exit.
 */
#include "ProgramRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace EndToEnd {

ProgramResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForStarted(10000)) {
        result.output = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
        result.output = program + QStringLiteral(" did not end in time\n");
    }
    // Appended, so after a timeout the notice comes first and whatever the program had printed
    // follows.
    result.output += QString::fromLocal8Bit(process.readAll());
    if (finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QList<qint64> processesRunning(const QString &path)
{
    QList<qint64> found;
    // The exe links in /proc name the real file, so a path through a symbolic link would not match
    // unresolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // The number test skips entries such as "self". Processes whose exe link this user may not
        // read are not found.
        if (numeric
            && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == canonical)
            found.append(pid);
    }
    return found;
}

} // namespace EndToEnd

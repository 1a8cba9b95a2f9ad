/*
 * Takes a snapshot of a process from two places under /proc, leaving -1 in each figure it cannot
 * get.
 */
#include "ProcessFigures.h"

#include <QDir>
#include <QFile>

ProcessFigures ProcessFigures::of(qint64 pid)
{
    ProcessFigures figures;
    if (pid <= 0)
        return figures;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return figures;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Turns "VmRSS:  51200 kB" into "51200 kB"; the number before the space is then taken.
        const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
        if (line.startsWith("VmRSS:"))
            figures.rssKb = value.split(' ').value(0).toLongLong();
        else if (line.startsWith("Threads:"))
            figures.threads = value.toInt();
    }
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // System is needed because links to sockets and pipes have no target in the file system, and
    // QDir lists such links only with that flag.
    if (fds.exists())
        figures.descriptors =
            int(fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
    return figures;
}

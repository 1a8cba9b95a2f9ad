/*
 * Reads processor time, resident memory and system load from Linux's /proc, giving -1 when a file
 * cannot be opened or lacks the figure. Processor time is a running total, so a share needs two
 * readings.
 */
#include "ProcessStats.h"

#include <QFile>
#include <QList>

#include <unistd.h>

double ProcessStats::cpuSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray stat = file.readAll();
    // The command name may hold spaces: the fields start after its ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The list starts at field 3, the state, so field 14 sits at index 11 and field 15 at index
    // 12.
    if (fields.size() < 13)
        return -1.0;
    // utime and stime are fields 14 and 15 of proc(5), in clock ticks.
    return double(fields[11].toLongLong() + fields[12].toLongLong())
        / double(::sysconf(_SC_CLK_TCK));
}

double ProcessStats::residentMiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // "VmRSS: 51200 kB" gives "51200", hence 50 MiB.
            const QByteArray kib = line.mid(6).trimmed().split(' ').value(0);
            return kib.toDouble() / 1024.0;
        }
    }
    return -1.0;
}

double ProcessStats::loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    bool ok = false;
    const double load = file.readAll().split(' ').value(0).toDouble(&ok);
    return ok ? load : -1.0;
}

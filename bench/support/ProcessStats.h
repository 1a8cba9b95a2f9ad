#pragma once

#include <QtGlobal>

// What /proc tells about a running process.
class ProcessStats
{
public:
    // User and system CPU time so far, in seconds; -1 when it cannot be read.
    static double cpuSeconds(qint64 pid);
    // Resident memory (VmRSS) in MiB; -1 when it cannot be read.
    static double residentMiB(qint64 pid);
    // The machine's load average over the last minute (other programs'
    // work shows in every figure); -1 when it cannot be read.
    static double loadAverage();
};

#pragma once

#include <QtGlobal>

// What a running process holds: resident memory, open file descriptors and
// threads, read from /proc. -1 where it could not be read (the process ended).
struct ProcessFigures {
    qint64 rssKb = -1;
    int descriptors = -1;
    int threads = -1;

    static ProcessFigures of(qint64 pid);
};

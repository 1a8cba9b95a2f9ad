#pragma once

#include "Samples.h"

// The floors of the benchmarks that time a message's way between programs:
// one process sends a small message, a second process (forked for the
// purpose) sends it straight back, and the round trip is timed on the
// monotonic clock. Nothing else runs in either process meanwhile.
class PingPong
{
public:
    // UDP datagrams over loopback, 127.0.0.1 to 127.0.0.1.
    static Samples udp(int rounds, int bytes = 64);
    // A Unix-domain stream socket pair, as the device link is one.
    static Samples unixStream(int rounds, int bytes = 16);
    // A pair of process-shared semaphores (what the device arbitration's
    // signals are): one posts, the other waits and posts back.
    static Samples sharedSemaphores(int rounds);
};

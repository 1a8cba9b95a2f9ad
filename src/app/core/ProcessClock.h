#pragma once

// Milliseconds on the system's monotonic clock (CLOCK_MONOTONIC), the clock
// that std::chrono::steady_clock reads on Linux, so that another process on
// the same machine can compare the figures with its own readings.
namespace ProcessClock {

// Now.
double monotonicMs();

// When the kernel started this process (from /proc/self/stat, in clock ticks,
// usually 10 ms), on the monotonic clock; a negative value when it cannot be
// read.
double processStartMs();

} // namespace ProcessClock

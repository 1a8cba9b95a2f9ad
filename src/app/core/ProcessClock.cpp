#include "app/ProcessClock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

double readClockMs(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Field 22 of /proc/self/stat: the start time in clock ticks since boot. The
// second field (the command in parentheses) may hold blanks, so the count
// starts after its closing parenthesis.
long long startTicksSinceBoot()
{
    std::FILE *file = std::fopen("/proc/self/stat", "re");
    if (!file)
        return -1;
    char buffer[1024];
    const size_t length = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[length] = '\0';
    const char *cursor = std::strrchr(buffer, ')');
    if (!cursor)
        return -1;
    ++cursor;
    // After the parenthesis comes field 3; skip fields 3 to 21.
    for (int field = 3; field <= 21; ++field) {
        while (*cursor == ' ')
            ++cursor;
        while (*cursor && *cursor != ' ')
            ++cursor;
        if (!*cursor)
            return -1;
    }
    char *end = nullptr;
    const long long ticks = std::strtoll(cursor, &end, 10);
    return end == cursor ? -1 : ticks;
}

} // namespace

namespace ProcessClock {

double monotonicMs()
{
    return readClockMs(CLOCK_MONOTONIC);
}

double processStartMs()
{
    const long long ticks = startTicksSinceBoot();
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticks < 0 || ticksPerSecond <= 0)
        return -1;
    // The start time counts from boot, suspended time included (the boot-time
    // clock); the difference to now carries over to the monotonic clock.
    const double sinceStart =
        readClockMs(CLOCK_BOOTTIME) - double(ticks) * 1000.0 / double(ticksPerSecond);
    return monotonicMs() - sinceStart;
}

} // namespace ProcessClock

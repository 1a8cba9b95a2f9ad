#pragma once

#include "device/LogCategories.h"

#include <chrono>
#include <string>
#include <thread>

// What a hand-over object that could not be made or opened does: it says so
// once in the log, and a wait on it lasts its time-out instead of failing at
// once, so that the arbitration's wait loops idle instead of spinning.
namespace UnusableObjectWait {

inline void report(const std::string &what)
{
    qCWarning(lcHandOver, "device hand-over unavailable: %s", what.c_str());
}

// Sleeps `milliseconds` (nothing for a negative time-out, which would never
// end) and answers "not obtained".
inline int idle(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return 1;
}

} // namespace UnusableObjectWait

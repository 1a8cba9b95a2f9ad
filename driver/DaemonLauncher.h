#pragma once

#include <functional>
#include <string>

namespace kxdriver {

// Starts kx460-vdev when no device service answers, as an audio server is
// started on first use. The daemon is found beside this library, else on
// PATH, and runs fully detached from the program that loaded the component:
// its own session, /dev/null for stdio and no other inherited descriptor (so
// it never holds the program's locks or a test runner's pipes).
class DaemonLauncher
{
public:
    // Empty when neither place has an executable kx460-vdev.
    static std::string findDaemon();
    // Starts the daemon for `socketPath` and waits up to waitMs until it
    // answers there, or until `cancelled` says so. True when a daemon answers
    // (this one or one that another client started at the same moment).
    static bool start(const std::string &socketPath, int waitMs,
                      const std::function<bool()> &cancelled = {});
    static bool answers(const std::string &socketPath);
};

} // namespace kxdriver

// Helper process for the platform tests: holds a lock or sets a signal from a
// process of its own, so that the tests can kill it.
//   platform-probe hold-lock PATH             lock, print "locked", sleep
//   platform-probe hold-lock-and-spawn PATH   the same, after starting a child
//                                             ("sleep 600") that inherits the
//                                             descriptors; prints "locked PID"
//   platform-probe set-signal NAME            set the signal and exit

#include "platform/FileLock.h"
#include "platform/NamedSignal.h"

#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: platform-probe hold-lock|hold-lock-and-spawn|set-signal ARG\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "set-signal") {
        kxplatform::NamedSignal signal(argv[2]);
        return signal.set() ? 0 : 1;
    }
    if (command == "hold-lock" || command == "hold-lock-and-spawn") {
        kxplatform::FileLock lock(argv[2]);
        if (!lock.tryLock()) {
            std::printf("busy\n");
            return 1;
        }
        pid_t child = 0;
        if (command == "hold-lock-and-spawn") {
            char sleepName[] = "sleep";
            char duration[] = "600";
            char *childArgv[] = {sleepName, duration, nullptr};
            if (posix_spawnp(&child, "sleep", nullptr, nullptr, childArgv, environ) != 0)
                return 1;
            std::printf("locked %d\n", int(child));
        } else {
            std::printf("locked\n");
        }
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    std::fprintf(stderr, "platform-probe: unknown command %s\n", argv[1]);
    return 2;
}

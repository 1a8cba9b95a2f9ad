// Helper process for the platform tests: holds a lock or sets a signal from a
// process of its own, so that the tests can kill it.
//   platform-probe hold-lock PATH             lock, print "locked", sleep
//   platform-probe hold-lock-and-spawn PATH   the same, after starting a child
//                                             ("sleep 600") that inherits the
//                                             descriptors; prints "locked PID"
//   platform-probe set-signal NAME            set the signal and exit
//   platform-probe squat-semaphore NAME       create the POSIX semaphore NAME
//                                             (mode 0666), print "squatting"
//                                             and post it every 50 ms for ten
//                                             seconds
//   platform-probe try-open PATH              create or open PATH for
//                                             writing; print "opened" or
//                                             "refused"

#include "platform/FileLock.h"
#include "platform/NamedSignal.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <semaphore.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: platform-probe hold-lock|hold-lock-and-spawn|set-signal ARG\n");
        return 2;
    }
    const std::string command = argv[1];
    if (command == "squat-semaphore") {
        ::umask(0);
        sem_t *sem = ::sem_open(argv[2], O_CREAT, 0666, 0);
        if (sem == SEM_FAILED) {
            std::printf("refused %s\n", std::generic_category().message(errno).c_str());
            return 1;
        }
        std::printf("squatting\n");
        std::fflush(stdout);
        for (int i = 0; i < 200; ++i) {
            ::sem_post(sem);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    if (command == "try-open") {
        const int fd = ::open(argv[2], O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        std::printf(fd >= 0 ? "opened\n" : "refused\n");
        return fd >= 0 ? 0 : 1;
    }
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

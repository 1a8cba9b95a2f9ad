/*
 * Finds the daemon's executable, starts it as a detached process and polls its socket until a
 * connection succeeds. start() forks a child that opens a new session and forks again in
 * execDetached(); the grandchild sheds what it inherited and becomes the daemon, while the parent
 * reaps the short-lived child. The parent gets no word of a failed exec: it shows only as a socket
 * that does not answer in time.
 */
#include "DaemonLauncher.h"

#include "protocol/UnixSocket.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kxdriver {

namespace {

constexpr const char *kDaemonName = "kx460-vdev";

// Its address lies in the binary this code is linked into, which is how dladdr() can tell that
// file's path.
void anchor() {}

bool isExecutable(const std::string &path)
{
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

std::string besideLibrary()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&anchor), &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1) + kDaemonName;
}

std::string onPath()
{
    const char *env = std::getenv("PATH");
    if (!env)
        return {};
    std::string list = env;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string dir = list.substr(start, end - start);
        // Empty and relative entries are passed over, so the result does not depend on the current
        // directory.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/" + kDaemonName;
            if (isExecutable(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void execDetached(const char *path, char *const argv[])
{
    // setsid() made this child a session leader; the second fork yields a process that is not one
    // and so cannot gain a controlling terminal.
    if (::fork() != 0)
        ::_exit(0); // the intermediate child ends; the daemon is adopted by init
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
    }
    if (::close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 65536; ++fd)
            ::close(fd);
    }
    // The signal mask and ignored signals survive execv(), so the host program's settings are
    // undone here.
    sigset_t none;
    sigemptyset(&none);
    // The forked child has one thread, and pthread_sigmask is not
    // async-signal-safe: sigprocmask is the call to make here.
    ::sigprocmask(SIG_SETMASK, &none, nullptr); // NOLINT(concurrency-mt-unsafe)
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    // Keeps the daemon from holding the program's working directory in use.
    [[maybe_unused]] int rc = ::chdir("/");
    ::execv(path, argv);
    ::_exit(127);
}

} // namespace

std::string DaemonLauncher::findDaemon()
{
    const std::string beside = besideLibrary();
    if (isExecutable(beside))
        return beside;
    return onPath();
}

bool DaemonLauncher::answers(const std::string &socketPath)
{
    const int fd = kxproto::unixsocket::connectTo(socketPath);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool DaemonLauncher::start(const std::string &socketPath, int waitMs,
                           const std::function<bool()> &cancelled)
{
    const std::string daemon = findDaemon();
    if (daemon.empty())
        return false;
    // Everything the child needs is prepared before fork: no allocation after.
    std::string arg0 = daemon, arg1 = "--socket", arg2 = socketPath;
    char *argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setsid();
        execDetached(arg0.c_str(), argv);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < deadline && !(cancelled && cancelled())) {
        if (answers(socketPath))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try, for a daemon that came up during the final sleep; with waitMs 0 it is the only
    // one.
    return answers(socketPath);
}

} // namespace kxdriver

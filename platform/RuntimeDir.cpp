#include "RuntimeDir.h"

#include "UserAccount.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kxplatform {

namespace {

std::mutex g_problemMutex;
std::string g_problem;
std::atomic<bool> g_problemReported{false};

std::string userName()
{
    if (const auto account = userWithId(::geteuid()); account && !account->name.empty())
        return account->name;
    return std::to_string(::geteuid());
}

std::string envOr(const char *name, const std::string &fallback)
{
    const char *value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return (value && *value) ? std::string(value) : fallback;
}

// Empty when `path` is a private folder of this user, else the reason.
// `followLinks` only for a folder the session itself names.
std::string refusal(const std::string &path, bool followLinks)
{
    struct stat st {
    };
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0)
        return path + ": " + std::generic_category().message(errno);
    if (!S_ISDIR(st.st_mode))
        return path + ": not a folder";
    if (st.st_uid != ::geteuid())
        return path + ": owned by user id " + std::to_string(st.st_uid) + ", not by this user";
    if ((st.st_mode & 0777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return path + ": mode " + mode + ", not 0700";
    }
    return {};
}

// Creates the folder (mode 0700) when nothing is there, then checks it.
std::string refusalAfterCreating(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return path + ": " + std::generic_category().message(errno);
    return refusal(path, false);
}

void noteProblem(const std::string &problem)
{
    {
        const std::lock_guard<std::mutex> lock(g_problemMutex);
        g_problem = problem;
    }
    // exchange returns the earlier flag, so among racing threads only the first prints, and it
    // does so after the mutex is released.
    if (!problem.empty() && !g_problemReported.exchange(true))
        std::fprintf(stderr, "kx460: runtime folder refused: %s\n", problem.c_str());
}

} // namespace

std::string runtimeDir()
{
    std::string problems;
    const auto refuse = [&problems](const std::string &reason) {
        problems += problems.empty() ? reason : "; " + reason;
    };

    if (const char *env = std::getenv("XDG_RUNTIME_DIR"); env && *env) {
        const std::string reason = refusal(env, true);
        if (reason.empty()) {
            noteProblem({});
            return env;
        }
        refuse("XDG_RUNTIME_DIR " + reason);
    }

    const std::string shared = envOr("TMPDIR", "/tmp") + "/runtime-" + userName();
    if (const std::string reason = refusalAfterCreating(shared); reason.empty()) {
        // Success here still records why XDG_RUNTIME_DIR was refused; the text is empty when that
        // variable was not set.
        noteProblem(problems);
        return shared;
    } else {
        refuse(reason);
    }

    const std::string home = envOr("HOME", {});
    const std::string cache =
        envOr("XDG_CACHE_HOME", home.empty() ? std::string() : home + "/.cache");
    if (!cache.empty()) {
        ::mkdir(cache.c_str(), 0700);
        // The outcome of making the cache folder is not looked at: if it is still missing,
        // creating this folder inside it fails and supplies the reason.
        const std::string own = cache + "/kx460-runtime";
        if (const std::string reason = refusalAfterCreating(own); reason.empty()) {
            noteProblem(problems);
            return own;
        } else {
            refuse(reason);
        }
    }
    noteProblem(problems.empty() ? std::string("no folder to use") : problems);
    return {};
}

std::string runtimeDirProblem()
{
    const std::lock_guard<std::mutex> lock(g_problemMutex);
    return g_problem;
}

std::string vdevSocketPath()
{
    if (const char *env = std::getenv("KX460_VDEV_SOCKET"); env && *env)
        return env;
    const std::string dir = runtimeDir();
    return dir.empty() ? std::string() : dir + "/kx460-vdev.sock";
}

bool vdevAutostartAllowed()
{
    const char *env = std::getenv("KX460_VDEV_AUTOSTART");
    // Only the exact text "0" forbids it; an unset or empty variable, or "false", allows it.
    return !(env && std::string(env) == "0");
}

} // namespace kxplatform

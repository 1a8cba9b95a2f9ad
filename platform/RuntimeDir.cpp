#include "RuntimeDir.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kxplatform {

namespace {

bool usableDir(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return st.st_uid == ::geteuid();
}

std::string userName()
{
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return pw->pw_name;
    return std::to_string(::geteuid());
}

} // namespace

std::string runtimeDir()
{
    if (const char *env = std::getenv("XDG_RUNTIME_DIR"); env && *env && usableDir(env))
        return env;
    std::string fallback = "/tmp/runtime-" + userName();
    if (!usableDir(fallback))
        ::mkdir(fallback.c_str(), 0700);
    ::chmod(fallback.c_str(), 0700);
    return fallback;
}

std::string vdevSocketPath()
{
    if (const char *env = std::getenv("KX460_VDEV_SOCKET"); env && *env)
        return env;
    return runtimeDir() + "/kx460-vdev.sock";
}

bool vdevAutostartAllowed()
{
    const char *env = std::getenv("KX460_VDEV_AUTOSTART");
    return !(env && std::string(env) == "0");
}

} // namespace kxplatform

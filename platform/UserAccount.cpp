/*
 * Looks up password entries by name or by id; both calls bind their key in a lambda and share one
 * retry loop.
 */
#include "UserAccount.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kxplatform {

namespace {

// Runs `lookup` (getpwnam_r or getpwuid_r bound to its key) with a buffer
// that grows until the entry fits.
template <typename Lookup>
std::optional<UserAccount> lookUp(Lookup lookup)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system suggests no size; the search then starts at 1024 bytes.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    for (;;) {
        passwd entry{};
        passwd *found = nullptr;
        const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the buffer was too small. It doubles up to 1 MiB, where ERANGE becomes a
        // failure.
        if (error == ERANGE && buffer.size() < (size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !found)
            return std::nullopt;
        // The entry's strings lie in buffer, so the name is copied before that is freed.
        return UserAccount{found->pw_name ? found->pw_name : "", found->pw_uid, found->pw_gid};
    }
}

} // namespace

std::optional<UserAccount> userNamed(const std::string &name)
{
    return lookUp([&name](passwd *entry, char *buffer, size_t size, passwd **found) {
        return ::getpwnam_r(name.c_str(), entry, buffer, size, found);
    });
}

std::optional<UserAccount> userWithId(uid_t uid)
{
    return lookUp([uid](passwd *entry, char *buffer, size_t size, passwd **found) {
        return ::getpwuid_r(uid, entry, buffer, size, found);
    });
}

} // namespace kxplatform

#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace kxplatform {

// A user's entry in the password database, looked up with the reentrant calls
// (getpwnam_r, getpwuid_r), so any thread may ask.
struct UserAccount {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// None when there is no such user (or the database cannot be read).
std::optional<UserAccount> userNamed(const std::string &name);
std::optional<UserAccount> userWithId(uid_t uid);

} // namespace kxplatform

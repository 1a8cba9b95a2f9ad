#pragma once

#include <string>

namespace kxplatform {

// Names of the per-user system objects the editor family shares. File names
// live in the runtime folder (already per user); semaphore names are global, so
// every name carries the user id.

std::string userIdText();

// `name` + `extension` as a file name: '/' and NUL become '_'; when the result
// is too long for a file name, the hex SHA-256 of `name` stands in for it.
std::string fileNameFor(const std::string &name, const std::string &extension);

// The instance lock's name for a program at `executablePath`: lower case, every
// backslash removed, every '/' turned into '_' ("/usr/bin/App" gives
// "_usr_bin_app"). Only ASCII letters are lowered here; callers that know the
// encoding lower the rest first.
std::string instanceLockName(const std::string &executablePath);
// <runtimeDir>/<instanceLockName>.lock, or the digest form when too long.
std::string instanceLockPath(const std::string &executablePath);

// The lock file standing in for the named mutex `objectName`:
// <runtimeDir>/<objectName>.<uid>.lock.
std::string tokenLockPath(const std::string &objectName);
// The semaphore standing in for the named event `objectName`:
// "/<objectName>.<uid>", or "/kx460.<digest>" when that is too long.
std::string signalName(const std::string &objectName);

} // namespace kxplatform

#pragma once

#include <string>

namespace kxplatform {

// Names of the per-user system objects the editor family shares. All of them
// live in the private runtime folder (RuntimeDir); the user id in the object
// names keeps them apart where two users share one folder by configuration.
// Every path is empty when there is no private runtime folder.

std::string userIdText();

// <runtimeDir>/<fileName>, or empty without a runtime folder.
std::string inRuntimeDir(const std::string &fileName);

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
// The name of the signal standing in for the named event `objectName`:
// "/<objectName>.<uid>", or "/kx460.<digest>" when that is too long
// (NamedSignal keeps it as a file in the runtime folder).
std::string signalName(const std::string &objectName);

} // namespace kxplatform

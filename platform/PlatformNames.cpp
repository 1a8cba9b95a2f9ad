/*
 * Turns program paths and object names into names that fit a single file name, and places them in
 * the runtime folder. Lock paths pass through fileNameFor and then inRuntimeDir, whereas
 * signalName returns a bare name.
 */
#include "PlatformNames.h"

#include "RuntimeDir.h"
#include "Sha256.h"

#include <climits>
#include <unistd.h>

namespace kxplatform {

namespace {

// sem_open names become /dev/shm/sem.<name>.
constexpr size_t kMaxSignalNameLength = NAME_MAX - 4;

std::string withoutSlashes(const std::string &name)
{
    std::string result = name;
    for (char &c : result) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return result;
}

} // namespace

std::string userIdText()
{
    return std::to_string(::geteuid());
}

std::string fileNameFor(const std::string &name, const std::string &extension)
{
    const std::string plain = withoutSlashes(name) + extension;
    // The limit covers name and extension together; an empty name takes the digest, so the file is
    // never just an extension.
    if (plain.size() <= NAME_MAX && !name.empty())
        return plain;
    // Hashes the name as given, so long names differing only in '/' and '_' get different digests.
    return Sha256::hexDigestOf(name) + extension;
}

std::string instanceLockName(const std::string &executablePath)
{
    std::string name;
    name.reserve(executablePath.size());
    for (char c : executablePath) {
        if (c == '\\')
            continue;
        // Compared by hand, independent of the locale; bytes of multi-byte UTF-8 characters pass
        // unchanged.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        name += (c == '/') ? '_' : c;
    }
    return name;
}

std::string inRuntimeDir(const std::string &fileName)
{
    const std::string dir = runtimeDir();
    return dir.empty() ? std::string() : dir + "/" + fileName;
}

std::string instanceLockPath(const std::string &executablePath)
{
    return inRuntimeDir(fileNameFor(instanceLockName(executablePath), ".lock"));
}

std::string tokenLockPath(const std::string &objectName)
{
    return inRuntimeDir(fileNameFor(objectName + "." + userIdText(), ".lock"));
}

std::string signalName(const std::string &objectName)
{
    const std::string plain = withoutSlashes(objectName + "." + userIdText());
    if (plain.size() <= kMaxSignalNameLength)
        return "/" + plain;
    return "/kx460." + Sha256::hexDigestOf(plain);
}

} // namespace kxplatform

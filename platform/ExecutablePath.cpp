#include "ExecutablePath.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace kxplatform {

std::string executablePath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buffer.data(), size_t(n));
    // A replaced or deleted binary still runs; the kernel then appends this.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size()
        && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

} // namespace kxplatform

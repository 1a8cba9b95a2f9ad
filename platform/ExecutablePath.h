#pragma once

#include <string>

namespace kxplatform {

// The absolute path of the running program with symbolic links resolved (as the
// kernel reports it in /proc/self/exe); empty when it cannot be read. Usable
// before any application object exists.
std::string executablePath();

} // namespace kxplatform

#pragma once

#include <string>
#include <string_view>

namespace kxdrv {

// UTF-8 (the device model's texts) to and from UTF-16 (the driver interface's).
namespace textcodec {

std::u16string toUtf16(std::string_view utf8);
// At most maxUnits code units are read from the zero-terminated `text`.
std::string toUtf8(const char16_t *text, size_t maxUnits = 4096);
// A zero-terminated copy allocated with the exported task allocator; null when
// out of memory.
char16_t *taskCopy(const std::u16string &text);

} // namespace textcodec
} // namespace kxdrv

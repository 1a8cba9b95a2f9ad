#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kxapi {

// UTF-8 (the device model's texts) to and from UTF-16 (the driver interface's).
class ApiText
{
public:
    // Longest text read from a caller, in code units; the rest is ignored.
    static constexpr size_t kMaxUnits = 4096;
    using Allocator = void *(*)(size_t);

    // Invalid or overlong sequences and encoded surrogates become U+FFFD.
    static std::u16string toUtf16(std::string_view utf8);
    // At most maxUnits code units are read from the zero-terminated `text`;
    // lone surrogates become U+FFFD.
    static std::string toUtf8(const char16_t *text, size_t maxUnits = kMaxUnits);
    // A zero-terminated copy from `allocate` (the task allocator the caller
    // frees texts with); null when out of memory.
    static char16_t *copy(const std::u16string &text, Allocator allocate);
};

} // namespace kxapi

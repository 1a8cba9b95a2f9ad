#pragma once

// UTF-8 <-> UTF-16 for the driver interface's texts.

#include <string>
#include <string_view>

namespace kxvdev {

class Utf16Text
{
public:
    static std::u16string fromUtf8(std::string_view utf8);
    // Invalid sequences (lone surrogates) become U+FFFD.
    static std::string toUtf8(const char16_t *text);
    // A zero-terminated copy from std::malloc (what the task allocator frees).
    static char16_t *duplicate(std::u16string_view text);
};

} // namespace kxvdev

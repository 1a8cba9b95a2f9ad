/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and copies the UTF-16 result
 * into memory from a caller's allocator. Malformed input never stops a conversion: each bad unit
 * yields U+FFFD and reading goes on after it.
 */
#include "ApiText.h"

#include <cstdint>
#include <cstring>

namespace kxapi {

std::u16string ApiText::toUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes: four
    // bytes give at most two.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t c = uint8_t(utf8[i]);
        uint32_t cp = 0xFFFD;
        size_t extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        }
        // A stray continuation byte or a lead of 0xF8 and above matches no branch, leaving extra
        // at 0, and is rejected here.
        bool valid = (c < 0x80) || extra > 0;
        if (extra > 0) {
            for (size_t k = 1; valid && k <= extra; ++k) {
                if (i + k >= utf8.size() || (uint8_t(utf8[i + k]) & 0xC0) != 0x80)
                    valid = false;
                else
                    cp = (cp << 6) | (uint8_t(utf8[i + k]) & 0x3F);
            }
        }
        static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000}; // no overlong forms
        if (!valid || cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Skips one byte, not the whole sequence, so a good character after a broken one
            // survives: E2 82 41 gives U+FFFD twice, then "A".
            ++i;
            continue;
        }
        i += 1 + extra;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string ApiText::toUtf8(const char16_t *text, size_t maxUnits)
{
    std::string out;
    for (size_t i = 0; text && text[i] && i < maxUnits; ++i) {
        uint32_t cp = text[i];
        // The low half must also lie within maxUnits; a pair cut by the limit falls to the next
        // branch and becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < maxUnits && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

char16_t *ApiText::copy(const std::u16string &text, Allocator allocate)
{
    auto *out = static_cast<char16_t *>(allocate((text.size() + 1) * sizeof(char16_t)));
    if (!out)
        return nullptr;
    std::memcpy(out, text.data(), text.size() * sizeof(char16_t));
    out[text.size()] = 0;
    return out;
}

} // namespace kxapi

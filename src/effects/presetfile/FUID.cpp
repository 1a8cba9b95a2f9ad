/*
 * Converts a 16-byte identifier to and from its 32 hexadecimal characters. Formatting and parsing
 * mirror each other: the first eight bytes are grouped into little-endian words, so their text
 * order differs from their byte order, while the last eight are written as they stand.
 */
#include "effects/FUID.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Quellmar {

namespace {

uint32_t word32(const std::array<uint8_t, 16> &b)
{
    // The bytes 78 56 34 12 give 0x12345678, whatever the machine's own byte order.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t word16(const std::array<uint8_t, 16> &b, int at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// `count` hexadecimal digits as one number; false on any other character.
bool parseHex(const char *text, int count, uint32_t *value)
{
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0)
            return false;
        v = v << 4 | uint32_t(d);
    }
    *value = v;
    return true;
}

} // namespace

FUID FUID::fromBytes(const std::array<uint8_t, 16> &bytes)
{
    FUID id;
    id.m_bytes = bytes;
    return id;
}

bool FUID::isZero() const
{
    for (uint8_t b : m_bytes)
        if (b != 0)
            return false;
    return true;
}

std::string FUID::toString() const
{
    char text[kTextLength + 1];
    std::snprintf(text, sizeof text, "%08X%04X%04X", unsigned(word32(m_bytes)),
                  unsigned(word16(m_bytes, 4)), unsigned(word16(m_bytes, 6)));
    // The words fill characters 0 to 15. Each call also writes a terminator, which the next pair
    // overwrites; the last one lands in the extra byte at index 32.
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 16 + 2 * std::ptrdiff_t(i), 3, "%02X", unsigned(m_bytes[8 + i]));
    return std::string(text, kTextLength);
}

bool FUID::fromString(const char *text)
{
    if (!text || std::strlen(text) != size_t(kTextLength))
        return false;
    uint32_t l = 0, w1 = 0, w2 = 0;
    // Parsing fills a local array, so a bad digit late in the text leaves m_bytes unchanged.
    std::array<uint8_t, 16> parsed{};
    if (!parseHex(text, 8, &l) || !parseHex(text + 8, 4, &w1) || !parseHex(text + 12, 4, &w2))
        return false;
    for (int i = 0; i < 8; ++i) {
        uint32_t b = 0;
        if (!parseHex(text + 16 + 2 * std::ptrdiff_t(i), 2, &b))
            return false;
        parsed[8 + i] = uint8_t(b);
    }
    // The lowest byte goes first, undoing word32(): 12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        parsed[i] = uint8_t(l >> (8 * i));
    parsed[4] = uint8_t(w1);
    parsed[5] = uint8_t(w1 >> 8);
    parsed[6] = uint8_t(w2);
    parsed[7] = uint8_t(w2 >> 8);
    m_bytes = parsed;
    return true;
}

} // namespace Quellmar

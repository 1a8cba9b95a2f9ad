#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quellmar {

// A 16-byte class or interface identifier. It is held as a 32-bit word, two
// 16-bit words and eight bytes, the words in the machine's (little-endian)
// byte order, and written in files as 32 upper-case hexadecimal characters:
// the 32-bit word, the two 16-bit words, then the eight bytes.
class FUID
{
public:
    static constexpr int kTextLength = 32;

    FUID() = default;
    static FUID fromBytes(const std::array<uint8_t, 16> &bytes);

    const std::array<uint8_t, 16> &bytes() const { return m_bytes; }
    bool isZero() const;

    // The 32 characters of the file form, without a terminator.
    std::string toString() const;
    // Parses exactly 32 hexadecimal characters; anything else leaves the
    // identifier as it was and answers false.
    bool fromString(const char *text);

    bool operator==(const FUID &other) const = default;

private:
    std::array<uint8_t, 16> m_bytes{};
};

} // namespace Quellmar

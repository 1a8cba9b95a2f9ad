#pragma once

// Helpers for reading what a user types into a parameter field: case and
// white space do not matter, units are optional.

#include <optional>
#include <string>
#include <string_view>

namespace kxvdev {

class TextParser
{
public:
    // Lower-case ASCII with every white-space character removed.
    static std::string normalize(std::string_view text);
    // Removes `suffix` from the end of `text` when it is there; true if removed.
    static bool stripSuffix(std::string &text, std::string_view suffix);
    static bool stripPrefix(std::string &text, std::string_view prefix);
    // A plain decimal number (optional sign, digits, optional fraction) that
    // fills the whole text; "," is read as a decimal point.
    static std::optional<double> number(std::string_view text);
    // "inf", "-inf", "+inf" and the infinity sign, with or without sign.
    static bool isInfinity(std::string_view normalized);
};

} // namespace kxvdev

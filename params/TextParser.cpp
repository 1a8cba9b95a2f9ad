#include "TextParser.h"

#include <cctype>
#include <charconv>

namespace kxvdev {

std::string TextParser::normalize(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u))
            continue;
        out.push_back(u < 0x80 ? static_cast<char>(std::tolower(u)) : c);
    }
    return out;
}

bool TextParser::stripSuffix(std::string &text, std::string_view suffix)
{
    if (text.size() < suffix.size()
        || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    text.erase(text.size() - suffix.size());
    return true;
}

bool TextParser::stripPrefix(std::string &text, std::string_view prefix)
{
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    text.erase(0, prefix.size());
    return true;
}

std::optional<double> TextParser::number(std::string_view text)
{
    std::string s(text);
    for (char &c : s) {
        if (c == ',')
            c = '.';
    }
    if (s.empty())
        return std::nullopt;
    size_t start = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        start = 1;
    }
    // from_chars takes neither a leading '+' nor "inf"/"nan": accept digits only.
    bool digit = false;
    for (size_t i = start; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            digit = true;
        else if (s[i] != '.')
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    double value = 0;
    const char *first = s.data() + start;
    const char *last = s.data() + s.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return negative ? -value : value;
}

bool TextParser::isInfinity(std::string_view normalized)
{
    std::string s(normalized);
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        s.erase(0, 1);
    return s == "inf" || s == "\xe2\x88\x9e"; // U+221E
}

} // namespace kxvdev

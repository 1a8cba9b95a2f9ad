/*
 * Finds the highest attribute count among the start tags in one forward pass over the raw bytes,
 * without checking the markup. The scan moves from one "<" to the next, and the helpers return the
 * position just past anything that is not a start tag. That position never moves back, which keeps
 * the cost linear.
 */
#include "scenes/XmlAttributeBound.h"

#include <algorithm>

namespace {

// The position just after `terminator` at or after `from`, or the end.
qsizetype after(QByteArrayView text, qsizetype from, QByteArrayView terminator)
{
    const qsizetype found = text.indexOf(terminator, from);
    // An unterminated construct runs to the end of the text, which also ends the scan.
    return found < 0 ? text.size() : found + terminator.size();
}

// From just after "<!": a comment, a CDATA section, or a declaration whose
// internal subset may hold brackets and quoted text.
qsizetype skipMarkupDeclaration(QByteArrayView text, qsizetype pos)
{
    if (text.sliced(pos).startsWith("--"))
        return after(text, pos + 2, "-->");
    if (text.sliced(pos).startsWith("[CDATA["))
        return after(text, pos + 7, "]]>");
    int depth = 0;
    char quote = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            // Kept from going negative, since a stray "]" would otherwise stop the closing ">"
            // from being recognised.
            depth = std::max(0, depth - 1);
        } else if (c == '>' && depth == 0) {
            return pos + 1;
        }
    }
    return pos;
}

} // namespace

qsizetype XmlAttributeBound::largestAttributeCount(QByteArrayView document)
{
    qsizetype largest = 0;
    qsizetype pos = 0;
    const qsizetype size = document.size();
    while (pos < size) {
        const qsizetype open = document.indexOf('<', pos);
        // A "<" as the very last byte has no character after it to classify.
        if (open < 0 || open + 1 >= size)
            break;
        pos = open + 1;
        const char kind = document[pos];
        if (kind == '!') {
            pos = skipMarkupDeclaration(document, pos + 1);
            continue;
        }
        if (kind == '?') {
            pos = after(document, pos + 1, "?>");
            continue;
        }
        if (kind == '/') {
            pos = after(document, pos + 1, ">");
            continue;
        }
        // A start tag (or an empty-element tag) up to its ">" outside quotes.
        qsizetype attributes = 0;
        char quote = 0;
        for (; pos < size; ++pos) {
            const char c = document[pos];
            // Inside quotes neither "=" nor ">" has a meaning: a value such as "a=b>c" adds
            // nothing and does not end the tag.
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            } else if (c == '>') {
                ++pos;
                break;
            }
        }
        // Also reached when the document ends inside a tag, so an unfinished one still counts.
        largest = std::max(largest, attributes);
    }
    return largest;
}

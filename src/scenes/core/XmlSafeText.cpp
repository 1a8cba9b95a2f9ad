#include "scenes/XmlSafeText.h"

namespace XmlSafeText {

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

QString withoutForbidden(const QString &text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
            continue;
        }
        // A surrogate that is not part of a pair is no character at all.
        if (!c.isSurrogate() && isXmlCharacter(c.unicode()))
            result += c;
    }
    return result;
}

} // namespace XmlSafeText

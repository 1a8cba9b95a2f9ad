/*
 * Turns received bytes into printable text in one of two ways: valid UTF-8 is escaped code point
 * by code point, anything else byte by byte over the whole input.
 */
#include "app/SceneNameLogText.h"

#include <QList>
#include <QStringDecoder>

namespace SceneNameLogText {

namespace {

void appendByteEscape(QString *out, uint value)
{
    // Two hex digits, padded with zero: 0x1b gives \x1b and 0x07 gives \x07.
    out->append(QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0')));
}

} // namespace

QString escaped(const QByteArray &bytes)
{
    QString out;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError()) {
        // Not UTF-8: printable ASCII as it is, every other byte escaped.
        for (const char c : bytes) {
            const uint byte = uchar(c);
            if (byte == '\\')
                out += QStringLiteral("\\\\");
            else if (byte >= 0x20 && byte < 0x7f)
                out += QLatin1Char(c);
            else
                appendByteEscape(&out, byte);
        }
        return out;
    }
    for (const char32_t code : text.toUcs4()) {
        // Doubling the backslash keeps a sent text that spells \x1b apart from a real 0x1b byte.
        if (code == U'\\')
            out += QStringLiteral("\\\\");
        else if (QChar::isPrint(code))
            out += QString::fromUcs4(&code, 1);
        else if (code < 0x100)
            appendByteEscape(&out, code);
        else
            out += QStringLiteral("\\u{%1}").arg(uint(code), 4, 16, QLatin1Char('0'));
    }
    return out;
}

} // namespace SceneNameLogText

#pragma once

#include <QString>

// Text that an XML 1.0 document can hold. A scene name is the only free text
// the scene and settings files carry; both writers pass it through here, so a
// name with a character XML cannot hold (a control character other than tab,
// line feed and carriage return, U+FFFE, U+FFFF, a lone surrogate) still
// saves, without that character, the same way in both files.
namespace XmlSafeText {

// #x9 | #xA | #xD | [#x20-#xD7FF] | [#xE000-#xFFFD] | [#x10000-#x10FFFF]
bool isXmlCharacter(char32_t c);
// `text` without the characters XML cannot hold; surrogate pairs stay.
QString withoutForbidden(const QString &text);

} // namespace XmlSafeText

#pragma once

#include "mixer/NameBook.h"

#include <optional>

class QXmlStreamReader;
class QXmlStreamWriter;

// The "Names" element of scene and settings files: one empty "Label" per named
// or coloured channel or mix, e.g. <Label of="ANLG1" name="Kick" colour="3"/>,
// "of" being the device's name without spaces. Readers that do not know the
// element skip it with its content, so a file with names still opens there
// unchanged. In the settings file the element also carries "recall", whether
// a scene recall brings back the names stored with it.
class NameXml
{
public:
    struct Read {
        NameBook book;
        std::optional<bool> recallWithScenes;
    };

    // An empty element for a blank book: it still says "these were the names".
    static void write(QXmlStreamWriter &writer, const NameBook &book,
                      std::optional<bool> recallWithScenes = std::nullopt);
    // From the start of "Names" to its end. A label of an unknown channel, a
    // refused name or a colour outside the palette is left out; none when
    // the element is cut off or malformed.
    static std::optional<Read> read(QXmlStreamReader &reader);

    static QString elementName() { return QStringLiteral("Names"); }
};

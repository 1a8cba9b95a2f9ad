/*
 * Writes a book of channel labels as XML and reads it back. Names and colours are checked in both
 * directions, so a bad value is dropped on its own while the rest of the label survives; only
 * malformed XML makes the whole read fail.
 */
#include "scenes/NameXml.h"

#include "mixer/NamePalette.h"
#include "mixer/NameRules.h"
#include "scenes/SceneXmlReader.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kLabel = QStringLiteral("Label");
const QString kOf = QStringLiteral("of");
const QString kName = QStringLiteral("name");
const QString kColour = QStringLiteral("colour");
const QString kRecall = QStringLiteral("recall");

} // namespace

void NameXml::write(QXmlStreamWriter &writer, const NameBook &book,
                    std::optional<bool> recallWithScenes)
{
    writer.writeStartElement(elementName());
    // Without a value the attribute is left out, and read() then leaves recallWithScenes
    // untouched, so "not stated" stays distinct from "0".
    if (recallWithScenes)
        writer.writeAttribute(kRecall,
                              *recallWithScenes ? QStringLiteral("1") : QStringLiteral("0"));
    for (int key = 0; key < NameBook::kKeyCount; ++key) {
        const NameBook::Label label = book.label(key);
        // Only what passes the rules goes out, whatever the book was given.
        const bool named = !label.name.isEmpty() && NameRules::isAcceptable(label.name);
        const bool coloured = NamePalette::isColour(label.colour);
        // A label with neither part is not written, so its absence stands for an empty label.
        if (!named && !coloured)
            continue;
        writer.writeEmptyElement(kLabel);
        writer.writeAttribute(kOf, NameBook::addressKey(key));
        if (named)
            writer.writeAttribute(kName, NameRules::normalised(label.name));
        if (coloured)
            writer.writeAttribute(kColour, QString::number(label.colour));
    }
    writer.writeEndElement();
}

std::optional<NameXml::Read> NameXml::read(QXmlStreamReader &reader)
{
    Read result;
    // The reader must already stand on the start of the names element; its attributes have to be
    // taken before the loop moves on.
    const QXmlStreamAttributes names = reader.attributes();
    if (names.hasAttribute(kRecall))
        result.recallWithScenes = SceneXmlReader::toInt(names.value(kRecall)) != 0;
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const bool isLabel = reader.name() == kLabel;
        // The attributes were copied above, as this moves the reader to the element's end. It also
        // passes over anything nested, so the loop sees direct children only.
        reader.skipCurrentElement();
        if (reader.hasError())
            return std::nullopt;
        if (!isLabel)
            continue;
        const int key = NameBook::keyOfAddress(attributes.value(kOf).toString());
        // An address that belongs to no key is skipped without failing the read.
        if (key < 0)
            continue;
        NameBook::Label label;
        const QString name = attributes.value(kName).toString();
        if (NameRules::isAcceptable(name))
            label.name = NameRules::normalised(name);
        // Anything but a palette index, text that is not a number included,
        // leaves the label without a colour.
        const qint64 colour =
            SceneXmlReader::parseNumber(attributes.value(kColour)).value_or(NameBook::kNoColour);
        // The range is tested in 64 bits before narrowing; otherwise 4294967297 could turn into
        // index 1.
        label.colour =
            colour >= 0 && colour < NamePalette::kCount ? int(colour) : NameBook::kNoColour;
        result.book.setLabel(key, label);
    }
    // The loop ends on an XML error just as it does at the closing tag, so the two are told apart
    // here.
    if (reader.hasError())
        return std::nullopt;
    return result;
}

/*
 * Handles the fixed frame of the settings file: write puts it around the output of a callback, and
 * seekDev brings a reader to where that output begins. The callback must close every element it
 * opens, because the end calls after it close whatever is still open.
 */
#include "scenes/SettingsDocument.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace SettingsDocument {

void write(QXmlStreamWriter &writer, const std::function<void(QXmlStreamWriter &)> &devContent)
{
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("KX460SettingFile"));
    writer.writeTextElement(QStringLiteral("Version"), QStringLiteral("1.0.0"));
    writer.writeStartElement(QStringLiteral("Dev"));
    writer.writeAttribute(QStringLiteral("ID"), QStringLiteral("0"));
    devContent(writer);
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
}

bool seekDev(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("KX460SettingFile"))
            continue;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Dev"))
                return true;
            // Skipped whole, so a "Dev" nested inside another element is not found.
            reader.skipCurrentElement();
        }
        return false;
    }
    return false;
}

} // namespace SettingsDocument

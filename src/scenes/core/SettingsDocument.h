#pragma once

#include <functional>

class QXmlStreamReader;
class QXmlStreamWriter;

// The frame of the settings file around the scene memory's "Dev" element:
// the declaration, the root "KX460SettingFile", "Version" "1.0.0" and "Dev"
// with "ID" "0". Neither "Version" nor "ID" is examined on reading.
namespace SettingsDocument {

// Writes the whole document; `devContent` writes the children of "Dev".
void write(QXmlStreamWriter &writer, const std::function<void(QXmlStreamWriter &)> &devContent);
// From the start of the document: true when the reader stands on the start
// of "Dev" inside the root.
bool seekDev(QXmlStreamReader &reader);

} // namespace SettingsDocument

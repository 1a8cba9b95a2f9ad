/*
 * Emits scenes, the live state and the setup values as XML through a stream writer the caller
 * owns, in the form SceneXmlReader takes back. writeSceneFile frames a complete document, while
 * the other public writers add to whichever element is open. "Scene" and "CurrentData" differ in
 * their attributes but share writeContent. Order matters: attributes must directly follow their
 * start tag, and the children must keep the sequence the reader checks by position.
 */
#include "scenes/SceneXmlWriter.h"

#include "scenes/NameXml.h"
#include "scenes/SettingValues.h"
#include "scenes/XmlSafeText.h"

#include <QXmlStreamWriter>

namespace {

QString number(int value)
{
    return QString::number(value);
}

} // namespace

QString SceneXmlWriter::base64(const QByteArray &bytes)
{
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. An empty array gives empty
    // text, which the reader takes as a blank block.
    return QString::fromLatin1(bytes.toBase64());
}

void SceneXmlWriter::writeSceneFile(const SceneList &scenes, int currentScene,
                                    const std::optional<SceneEntry> &live)
{
    m_writer.setAutoFormatting(true);
    m_writer.setAutoFormattingIndent(4);
    m_writer.writeStartDocument();
    m_writer.writeDTD(QStringLiteral("<!DOCTYPE KX460>"));
    m_writer.writeStartElement(QStringLiteral("KX460File"));
    m_writer.writeTextElement(QStringLiteral("Header"), QStringLiteral("KX460 File"));
    m_writer.writeTextElement(QStringLiteral("Version"), QStringLiteral("1.1.0"));
    writeSceneData(scenes);
    writeCurrent(currentScene, live);
    m_writer.writeEndElement();
    m_writer.writeEndDocument();
}

void SceneXmlWriter::writeSceneData(const SceneList &scenes)
{
    m_writer.writeStartElement(QStringLiteral("SceneData"));
    // Both bounds are included. Slot 0, the initial data, is not written, and the live state
    // reaches the file through writeCurrent.
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i)
        writeScene(scenes[i]);
    m_writer.writeEndElement();
}

void SceneXmlWriter::writeScene(const SceneEntry &entry)
{
    // Leaves before the start tag is written, so an empty slot has no trace in the file and
    // reading it back leaves that slot alone.
    if (entry.isEmpty())
        return;
    // Encoded ahead of the start tag because "cvtSz" needs the length of the text: a state of 100
    // bytes has "sz" 100 and "cvtSz" 136.
    const QString stateText = base64(entry.state);
    m_writer.writeStartElement(QStringLiteral("Scene"));
    // Taken from the entry, not from its place in the list; the two must agree, or the scene
    // returns in another slot.
    m_writer.writeAttribute(QStringLiteral("No"), number(entry.index));
    // XML 1.0 cannot carry most control characters even when escaped, so the name is filtered
    // first; writeAttribute itself escapes markup characters.
    m_writer.writeAttribute(QStringLiteral("name"), XmlSafeText::withoutForbidden(entry.name));
    m_writer.writeAttribute(QStringLiteral("sz"), number(entry.stateSize));
    m_writer.writeAttribute(QStringLiteral("cvtSz"), number(int(stateText.size())));
    writeOptionalNumber(QStringLiteral("IO"), entry.io);
    writeOptionalNumber(QStringLiteral("ChStripPatch"), entry.chStripPatch);
    writeOptionalNumber(QStringLiteral("ExtFX"), entry.extFx);
    writeContent(entry, stateText);
    m_writer.writeEndElement();
}

void SceneXmlWriter::writeCurrent(int currentScene, const std::optional<SceneEntry> &live)
{
    if (!live)
        return;
    m_writer.writeTextElement(QStringLiteral("CurrentScene"), number(currentScene));

    const QString stateText = base64(live->state);
    m_writer.writeStartElement(QStringLiteral("CurrentData"));
    m_writer.writeAttribute(QStringLiteral("sz"), number(live->stateSize));
    m_writer.writeAttribute(QStringLiteral("cvtSz"), number(int(stateText.size())));
    // Unlike in writeScene, these three are written even when they equal kAbsent; the reader then
    // gets that same number back.
    m_writer.writeAttribute(QStringLiteral("IO"), number(live->io));
    m_writer.writeAttribute(QStringLiteral("ChStripPatch"), number(live->chStripPatch));
    m_writer.writeAttribute(QStringLiteral("ExtFX"), number(live->extFx));
    writeContent(*live, stateText);
    m_writer.writeEndElement();
}

void SceneXmlWriter::writeSettingValues(const SettingValues &values)
{
    // An empty element closes itself at the next write that is not an attribute, so no end call
    // follows.
    m_writer.writeEmptyElement(QStringLiteral("View"));
    m_writer.writeAttribute(QStringLiteral("mode"), number(values.viewMode));
    m_writer.writeAttribute(QStringLiteral("outCh"), number(values.outCh));
    writePosition(QStringLiteral("OrbZ"), values.reverbWindowPos);
    m_writer.writeEmptyElement(QStringLiteral("MouseControl"));
    m_writer.writeAttribute(QStringLiteral("Knob"), number(values.knob));
    m_writer.writeAttribute(QStringLiteral("Slider"), number(values.slider));
    m_writer.writeEmptyElement(QStringLiteral("Layout"));
    m_writer.writeAttribute(QStringLiteral("DigitalMode"), number(values.digitalModeValue));
    m_writer.writeAttribute(QStringLiteral("fs"), number(values.fsIndex));
    // Only the first window position is stored; an empty list gives kNoPosition, written as -1 and
    // -1.
    writePosition(QStringLiteral("FX%1").arg(0),
                  values.fxWindowPositions.value(0, SettingValues::kNoPosition));
}

void SceneXmlWriter::writeContent(const SceneEntry &entry, const QString &stateText)
{
    // Must precede every child, since the reader collects state text only until the first one.
    m_writer.writeCharacters(stateText);

    // Written even without mutes: the reader counts children, and leaving this one out would move
    // "FxInsPosStatus" to the first position, where it is skipped.
    m_writer.writeStartElement(QStringLiteral("MuteStatus"));
    m_writer.writeAttribute(QStringLiteral("ChSz"), number(entry.muteChannels));
    m_writer.writeAttribute(QStringLiteral("OutChSz"), number(entry.muteMixes));
    m_writer.writeCharacters(base64(entry.mutes));
    m_writer.writeEndElement();

    writeBlock(QStringLiteral("FxInsPosStatus"), entry.fxInsPointCount, entry.fxInsPoints);
    writeBlock(QStringLiteral("ChFxTypeStatus"), entry.fxTypeCount, entry.fxTypes);
    // After the three children, where readers without names skip it.
    if (entry.names)
        NameXml::write(m_writer, *entry.names);
}

void SceneXmlWriter::writeOptionalNumber(const QString &name, int value)
{
    if (value != SceneEntry::kAbsent)
        m_writer.writeAttribute(name, number(value));
}

// The count is written as given and not derived from `bytes`, so the caller keeps the two in
// agreement.
void SceneXmlWriter::writeBlock(const QString &name, int count, const QByteArray &bytes)
{
    m_writer.writeStartElement(name);
    m_writer.writeAttribute(QStringLiteral("ChSz"), number(count));
    m_writer.writeCharacters(base64(bytes));
    m_writer.writeEndElement();
}

void SceneXmlWriter::writePosition(const QString &name, const QPoint &pos)
{
    m_writer.writeEmptyElement(name);
    m_writer.writeAttribute(QStringLiteral("x"), number(pos.x()));
    m_writer.writeAttribute(QStringLiteral("y"), number(pos.y()));
}

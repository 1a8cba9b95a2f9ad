/*
 * Turns the XML of a scene or settings file into scene entries and setup values, moving a reader
 * that the caller owns forward only. readSceneFile and readDev choose by the names of the child
 * elements; scenes pass through readSceneData and readScene to readEntry, which the current data
 * shares, and from there to the block helpers. The element methods start on a start tag and,
 * unless the XML breaks off, leave the reader on the matching end tag, which keeps the loops of
 * their callers in step. Scenes and setup values are stored only after their element was read
 * completely.
 */
#include "scenes/SceneXmlReader.h"

#include "scenes/NameXml.h"
#include "scenes/SettingValues.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace {

const QString kScene = QStringLiteral("Scene");
const QString kMuteStatus = QStringLiteral("MuteStatus");
const QString kFxInsPosStatus = QStringLiteral("FxInsPosStatus");
const QString kChFxTypeStatus = QStringLiteral("ChFxTypeStatus");

// Tells an absent attribute from an unreadable one: absent gives `missing`, while empty or
// non-numeric text gives 0 through toInt.
int attributeInt(const QXmlStreamAttributes &attributes, const QString &name, int missing)
{
    if (!attributes.hasAttribute(name))
        return missing;
    return SceneXmlReader::toInt(attributes.value(name));
}

// The byte at `pos` of a decoded block, 0 beyond its end.
char byteAt(const QByteArray &decoded, qint64 pos)
{
    // The comparison runs in 64 bits, so a large row offset is not narrowed before it is known to
    // lie inside the block.
    return pos < decoded.size() ? decoded.at(qsizetype(pos)) : '\0';
}

QByteArray decodeBase64(const QString &text)
{
    // Without AbortOnBase64DecodingErrors characters outside the alphabet are
    // skipped: the lenient decoding the files ask for.
    return QByteArray::fromBase64(text.toLatin1());
}

// Separates a blank block from one whose text merely decodes to nothing: the first is stored with
// count 0, the second still becomes a full block.
bool hasNoText(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// A failed conversion can mean overflow or no number at all, so the digits are then checked by
// hand to tell the two apart. Twenty nines give the largest qint64, "12a" gives none.
std::optional<qint64> SceneXmlReader::parseNumber(QStringView text)
{
    const QStringView digits = text.trimmed();
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    if (ok)
        return value;
    // A number too long for 64 bits is still a number, just out of every
    // range: it saturates rather than reading as 0.
    const bool negative = digits.startsWith(QLatin1Char('-'));
    const QStringView magnitude =
        (negative || digits.startsWith(QLatin1Char('+'))) ? digits.mid(1) : digits;
    // The empty case needs its own test because all_of is true for an empty range; without it a
    // lone "-" would count as a number.
    if (magnitude.isEmpty() || !std::all_of(magnitude.begin(), magnitude.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return std::nullopt;
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

// Out of int range gives 0, not the nearest limit: 2147483648 reads as 0. Callers that must refuse
// such values, as for "No" and "sz", use parseNumber instead; otherwise a huge "No" would land in
// slot 0.
int SceneXmlReader::toInt(QStringView text)
{
    const std::optional<qint64> value = parseNumber(text);
    if (!value || *value < std::numeric_limits<int>::min()
        || *value > std::numeric_limits<int>::max())
        return 0;
    return int(*value);
}

QByteArray SceneXmlReader::fit(const QByteArray &decoded, qsizetype count)
{
    // With a count of 4, three decoded bytes gain one 0 and six lose their last two.
    QByteArray bytes = decoded.left(count);
    if (bytes.size() < count)
        bytes.append(count - bytes.size(), '\0');
    return bytes;
}

SceneXmlReader::Extras SceneXmlReader::readSceneFile(SceneList &target, bool importing)
{
    Extras extras;
    // A foreign root leaves `target` untouched and returns empty extras, just as a valid file
    // without current data does.
    if (!m_reader.readNextStartElement() || m_reader.name() != QLatin1String("KX460File"))
        return extras;
    // Each branch has to consume its element to the end tag. Otherwise the next call would step
    // into that element's children and the loop would stop at its end tag.
    while (m_reader.readNextStartElement()) {
        const QStringView name = m_reader.name();
        if (name == QLatin1String("SceneData")) {
            readSceneData(target);
        } else if (!importing && name == QLatin1String("CurrentScene")) {
            if (const std::optional<int> scene = readCurrentScene())
                extras.currentScene = scene;
        } else if (!importing && name == QLatin1String("CurrentData")) {
            // A refused entry does not erase an earlier accepted one; among several accepted, the
            // last wins.
            if (std::optional<SceneEntry> entry = readCurrentData())
                extras.currentData = std::move(entry);
        } else {
            // "Header" and "Version" are not examined; unknown elements neither.
            m_reader.skipCurrentElement();
        }
    }
    return extras;
}

SceneXmlReader::Extras SceneXmlReader::readDev(SceneList &scenes, SettingValues &values)
{
    Extras extras;
    while (m_reader.readNextStartElement()) {
        const QStringView name = m_reader.name();
        const QXmlStreamAttributes attributes = m_reader.attributes();
        // A missing attribute sets the value to 0, but a missing element leaves it as the caller
        // had it: "View" without "mode" gives viewMode 0, no "View" at all keeps the default 3 of
        // a fresh SettingValues.
        auto number = [&](const char *attribute) {
            return attributeInt(attributes, QLatin1String(attribute), 0);
        };
        if (name == QLatin1String("SceneData")) {
            readSceneData(scenes);
        } else if (name == QLatin1String("CurrentScene")) {
            if (const std::optional<int> scene = readCurrentScene())
                extras.currentScene = scene;
        } else if (name == QLatin1String("CurrentData")) {
            if (std::optional<SceneEntry> entry = readCurrentData())
                extras.currentData = std::move(entry);
        } else if (m_readNames && name == NameXml::elementName()) {
            // Names directly under "Dev" go to the extras; those inside an entry go to that entry
            // through readNames.
            if (std::optional<NameXml::Read> names = NameXml::read(m_reader)) {
                extras.names = names->book;
                extras.recallNames = names->recallWithScenes;
            }
        } else {
            // The values of an element count once the whole element was read.
            m_reader.skipCurrentElement();
            if (m_reader.hasError())
                break;
            if (name == QLatin1String("View")) {
                values.viewMode = number("mode");
                values.outCh = number("outCh");
            } else if (name == QLatin1String("OrbZ")) {
                values.reverbWindowPos = QPoint(number("x"), number("y"));
            } else if (name == QLatin1String("MouseControl")) {
                values.knob = number("Knob");
                values.slider = number("Slider");
            } else if (name == QLatin1String("Layout")) {
                values.digitalModeValue = number("DigitalMode");
                values.fsIndex = number("fs");
            }
            // "FX0" is written for the effect editor but not read back.
        }
    }
    return extras;
}

// Slots the file does not mention keep their content, so a caller wanting a clean list clears it
// first.
void SceneXmlReader::readSceneData(SceneList &target)
{
    while (m_reader.readNextStartElement()) {
        if (m_reader.name() != kScene) {
            m_reader.skipCurrentElement();
            continue;
        }
        // readScene has already checked the index against the slots. When two scenes carry the
        // same "No", the later accepted one wins.
        if (std::optional<SceneEntry> entry = readScene())
            target[entry->index] = std::move(*entry);
    }
}

std::optional<SceneEntry> SceneXmlReader::readScene()
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    // A missing "No" is 0 like any missing number: it names the initial data.
    const qint64 index = parseNumber(attributes.value(QLatin1String("No"))).value_or(0);

    // Read before the index is judged, so that a scene with a bad "No" is still consumed to its
    // end tag.
    std::optional<SceneEntry> entry = readEntry(attributes);
    if (!entry || index < 0 || index >= SceneEntry::kSlots)
        return std::nullopt;
    entry->index = int(index);
    entry->name = attributes.value(QLatin1String("name")).toString();
    return entry;
}

std::optional<SceneEntry> SceneXmlReader::readCurrentData()
{
    std::optional<SceneEntry> entry = readEntry(m_reader.attributes());
    if (!entry)
        return std::nullopt;
    // Index and name are fixed here; a "No" or "name" in the file has no effect.
    entry->index = SceneEntry::kCurrentData;
    entry->name = QStringLiteral("Current Scene");
    return entry;
}

std::optional<int> SceneXmlReader::readCurrentScene()
{
    // Unexpected child elements are passed over; the default behaviour would raise an error and
    // end the reading of the whole document.
    const QString text = m_reader.readElementText(QXmlStreamReader::SkipChildElements);
    // Without this check a number cut off in the middle, such as "1" from "12", would be taken as
    // complete.
    if (m_reader.hasError())
        return std::nullopt;
    return toInt(text);
}

std::optional<SceneEntry> SceneXmlReader::readEntry(const QXmlStreamAttributes &attributes)
{
    // "sz" only says how many bytes the entry keeps; it never sizes anything
    // before it has been checked against the bound.
    const qint64 size = parseNumber(attributes.value(QLatin1String("sz"))).value_or(0);
    // Only remembered at this point: the content must still be read through to the end tag before
    // the entry can be dropped.
    const bool refused = size < 0 || size > m_maxStateSize;

    SceneEntry entry;
    // kAbsent keeps "not in the file" apart from 0, so that the writer can leave the attribute out
    // again.
    entry.io = attributeInt(attributes, QStringLiteral("IO"), SceneEntry::kAbsent);
    entry.chStripPatch =
        attributeInt(attributes, QStringLiteral("ChStripPatch"), SceneEntry::kAbsent);
    entry.extFx = attributeInt(attributes, QStringLiteral("ExtFX"), SceneEntry::kAbsent);

    // The state's text is what comes before the first child; the first child
    // must be "MuteStatus", the second "FxInsPosStatus", and "ChFxTypeStatus"
    // may come anywhere after them.
    QString stateText;
    // Counts unknown children too, so positions shift with them: after one unknown first child,
    // "MuteStatus" arrives at 1 and "FxInsPosStatus" at 2, and both are skipped.
    int child = 0;
    bool complete = false;
    while (!complete && !m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        // The text may arrive in several pieces, hence the appending. Whatever follows the first
        // child, such as indentation, is ignored.
        case QXmlStreamReader::Characters:
            if (child == 0 && !refused)
                stateText += m_reader.text();
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = m_reader.name();
            if (child == 0 && name == kMuteStatus)
                readMuteStatus(entry);
            else if (child == 1 && name == kFxInsPosStatus)
                readFxBlock(entry.fxInsPointCount, entry.fxInsPoints);
            else if (child >= 2 && name == kChFxTypeStatus)
                readFxBlock(entry.fxTypeCount, entry.fxTypes);
            else if (child >= 2 && m_readNames && name == NameXml::elementName())
                readNames(entry);
            else
                m_reader.skipCurrentElement();
            ++child;
            break;
        }
        // Every child was consumed with its own end tag above, so this one can only belong to the
        // entry itself.
        case QXmlStreamReader::EndElement:
            complete = true;
            break;
        default:
            break;
        }
    }
    if (!complete || m_reader.hasError() || refused)
        return std::nullopt;

    // The size has passed the bound, which limits what fit allocates. A "sz" of 100 with 90
    // decoded bytes ends in ten zeros.
    entry.state = fit(decodeBase64(stateText), qsizetype(size));
    entry.stateSize = int(size);
    return entry;
}

void SceneXmlReader::readMuteStatus(SceneEntry &entry)
{
    const QXmlStreamAttributes attributes = m_reader.attributes();
    const int channels = attributeInt(attributes, QStringLiteral("ChSz"), 0);
    const int mixes = attributeInt(attributes, QStringLiteral("OutChSz"), 0);
    const QString text = m_reader.readElementText(QXmlStreamReader::SkipChildElements);

    // Cleared before the early return, so a blank or badly declared block means no mutes at all.
    entry.muteChannels = 0;
    entry.muteMixes = 0;
    entry.mutes.clear();
    if (hasNoText(text) || channels <= 0 || mixes <= 0)
        return;

    const QByteArray decoded = decodeBase64(text);
    // Multiplied in 64 bits because two large counts would overflow an int. Only the total is
    // compared: a shape with other sides but the same total is kept byte for byte with its own
    // counts.
    if (qint64(channels) * mixes == SceneEntry::kMuteBytes) {
        entry.mutes = fit(decoded, SceneEntry::kMuteBytes);
        entry.muteChannels = channels;
        entry.muteMixes = mixes;
        return;
    }
    // Any other shape: the matrix of the mute and solo logic, 1 (on) where the
    // file has no byte. Rows are `channels` bytes long in the file.
    QByteArray matrix(SceneEntry::kMuteBytes, char(1));
    // Clamping both sides keeps the writes inside the matrix and the loops short, however large
    // the declared counts are.
    const int rows = std::min(mixes, SceneEntry::kMuteMixes);
    const int columns = std::min(channels, SceneEntry::kMuteChannels);
    for (int mix = 0; mix < rows; ++mix) {
        // Source and target rows differ in length. With three channels in the file, row 2, channel
        // 1 comes from byte 2 * 3 + 1 = 7.
        for (int ch = 0; ch < columns; ++ch)
            matrix[mix * SceneEntry::kMuteChannels + ch] =
                byteAt(decoded, qint64(mix) * channels + ch);
    }
    entry.mutes = matrix;
    // The counts describe the converted matrix, no longer the shape in the file.
    entry.muteChannels = SceneEntry::kMuteChannels;
    entry.muteMixes = SceneEntry::kMuteMixes;
}

void SceneXmlReader::readNames(SceneEntry &entry)
{
    if (std::optional<NameXml::Read> names = NameXml::read(m_reader))
        entry.names = names->book;
}

// Follows the same rule as the mute matrix in one dimension. With two channels declared and one
// byte decoded, channel 0 comes from the file, channel 1 becomes 0 and the rest stay 1.
void SceneXmlReader::readFxBlock(int &count, QByteArray &bytes)
{
    const int declared = attributeInt(m_reader.attributes(), QStringLiteral("ChSz"), 0);
    const QString text = m_reader.readElementText(QXmlStreamReader::SkipChildElements);

    count = 0;
    bytes.clear();
    if (hasNoText(text) || declared <= 0)
        return;

    const QByteArray decoded = decodeBase64(text);
    if (declared == SceneEntry::kFxChannels) {
        bytes = fit(decoded, SceneEntry::kFxChannels);
    } else {
        bytes = QByteArray(SceneEntry::kFxChannels, char(1));
        const int copied = std::min(declared, SceneEntry::kFxChannels);
        for (int ch = 0; ch < copied; ++ch)
            bytes[ch] = byteAt(decoded, ch);
    }
    // The full count even if the file declared fewer or more, since `bytes` now has that length.
    count = SceneEntry::kFxChannels;
}

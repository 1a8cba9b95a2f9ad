#pragma once

#include "scenes/SceneEntry.h"

#include <QStringView>

#include <optional>

class QXmlStreamAttributes;
class QXmlStreamReader;
struct SettingValues;

// Reads the scene elements of the scene file and the settings file. Reading
// is lenient where the files' own rules say so (a missing attribute or text
// that is not a number gives 0, Base64 is decoded leniently and fitted to the
// declared count) and strict where a damaged or hostile file could do harm:
// - a "sz" outside 0..maxStateSize refuses that entry, and no block is ever
//   allocated from a declared count beyond what the entry keeps;
// - a "No" outside 0..21 refuses that entry;
// - an element cut off by the end of the file or by malformed XML is dropped;
//   what was complete before it stays.
// Nothing outside the 22 slots of the target list is ever written.
class SceneXmlReader
{
public:
    // What a scene file or a "Dev" element held besides the scenes.
    struct Extras {
        std::optional<int> currentScene;       // "CurrentScene", as written
        std::optional<SceneEntry> currentData; // index 21, "Current Scene"
        std::optional<NameBook> names;         // the settings file's live names
        std::optional<bool> recallNames;       // their "recall" option
    };

    SceneXmlReader(QXmlStreamReader &reader, int maxStateSize)
        : m_reader(reader), m_maxStateSize(maxStateSize)
    {}

    // Off: "Names" elements are skipped like any element the reader does not
    // know, the way readers before names read files with them.
    void setReadNames(bool on) { m_readNames = on; }

    // From the start of the document: a root "KX460File" read to its end.
    // With `importing`, "CurrentScene" and "CurrentData" are skipped.
    Extras readSceneFile(SceneList &target, bool importing);
    // From the start of "Dev" to its end; `values` takes what "View", "OrbZ",
    // "MouseControl" and "Layout" hold.
    Extras readDev(SceneList &scenes, SettingValues &values);

    // From the start of "SceneData" to its end: each accepted "Scene"
    // replaces the slot its "No" names.
    void readSceneData(SceneList &target);
    // From the start of "Scene" to its end; the entry, or none when refused.
    std::optional<SceneEntry> readScene();
    std::optional<SceneEntry> readCurrentData();
    // From the start of "CurrentScene": its number (0 for text that is not
    // one); none when the element is cut off.
    std::optional<int> readCurrentScene();

    // Decimal text; none for text that is not a number. A number beyond 64
    // bits saturates.
    static std::optional<qint64> parseNumber(QStringView text);
    // A decimal number that fits an int; 0 for anything else.
    static int toInt(QStringView text);
    // `count` bytes: the decoded bytes, missing ones 0, surplus dropped.
    static QByteArray fit(const QByteArray &decoded, qsizetype count);

private:
    // Attributes and content shared by "Scene" and "CurrentData"; the reader
    // stands on the start tag and ends on the end tag. None when refused or
    // cut off.
    std::optional<SceneEntry> readEntry(const QXmlStreamAttributes &attributes);
    void readMuteStatus(SceneEntry &entry);
    void readNames(SceneEntry &entry);
    // "FxInsPosStatus" and "ChFxTypeStatus": `count` and `bytes` of the entry.
    void readFxBlock(int &count, QByteArray &bytes);

    QXmlStreamReader &m_reader;
    int m_maxStateSize;
    bool m_readNames = true;
};

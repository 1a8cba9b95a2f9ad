// The scene file and the settings file through the scene memory, against the
// in-process device with the real setup state: what is written, how it reads
// back, the fitting of short and long blocks, the save dialog's rules, a
// failing save, damaged and foreign files, and the settings file's setup.

#include "FailingSaveSteps.h"
#include "SceneFileText.h"
#include "SceneFixture.h"

#include "app/AppFolders.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "scenes/DevSettings.h"
#include "scenes/SettingsDocument.h"
#include "scenes/XmlAttributeBound.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>

using FailurePoint = FailingSaveSteps::FailurePoint;
// Registers the nested enum with Qt's meta type system, since addColumn and QFETCH below carry
// each cell of a data table by its meta type.
Q_DECLARE_METATYPE(FailurePoint)

namespace {

QByteArray bytesOf(int count, char value)
{
    return QByteArray(count, value);
}

// Byte i holds start + i, so a failed comparison shows which source position a byte came from.
// Values above 127 keep their bit pattern in a char: the last byte of counting(240) is 0xEF.
QByteArray counting(int count, int start = 0)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(start + i);
    return bytes;
}

// The names of the children of the element the reader stands on, and of
// their children, in document order: "A", "A/B", ...
QStringList elementPaths(QXmlStreamReader &reader, const QString &prefix = QString())
{
    QStringList paths;
    // readNextStartElement returns false at the end tag of the element the reader is in. The
    // recursive call stops at exactly that point for the child, so the loop continues with the
    // next sibling. It also returns false on a parse error, so callers have to look at hasError
    // afterwards.
    while (reader.readNextStartElement()) {
        const QString path = prefix + reader.name().toString();
        paths.append(path);
        paths += elementPaths(reader, path + QLatin1Char('/'));
    }
    return paths;
}

QStringList attributeNames(const QXmlStreamAttributes &attributes)
{
    QStringList names;
    for (const QXmlStreamAttribute &a : attributes)
        names.append(a.name().toString());
    return names;
}

// The "Dev" element of a settings document as the main window writes it.
QByteArray settingsDocument(SetupData &setup, std::optional<QPoint> fx0,
                            std::optional<QPoint> reverb)
{
    QByteArray content;
    // The buffer writes straight into content, which therefore holds the whole document once write
    // has returned.
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    // The callback only fills the inside of "Dev"; SettingsDocument::write puts the surrounding
    // document around it. The positions are passed on unchanged, and std::nullopt stands for a
    // window without one.
    SettingsDocument::write(
        writer, [&](QXmlStreamWriter &dev) { DevSettings::save(setup, dev, fx0, reverb); });
    return content;
}

// Finds "Dev" as the main window does and hands it to DevSettings::restore.
bool restoreSettings(SetupData &setup, const QByteArray &content,
                     const std::function<void()> &refresh)
{
    QXmlStreamReader reader(content);
    // restore continues from where seekDev left the reader, so the two calls belong together in
    // this order. A document without "Dev" returns false before the setup is touched.
    if (!SettingsDocument::seekDev(reader))
        return false;
    DevSettings::restore(setup, reader, refresh);
    return true;
}

} // namespace

// Qt Test calls init and cleanup around every test function and every row of its data table, so
// each row starts with a new device, a new scene memory and an empty folder. A function ending in
// _data fills the table for the function of the same name.
class TstSceneFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writtenFileReadsBackAsTheSame22Entries();
    void writtenFileHasTheElementOrderAndIsWellFormed();
    void blocksAreFittedToTheirCounts_data();
    void blocksAreFittedToTheirCounts();
    void stateIsFittedToSz_data();
    void stateIsFittedToSz();
    void sceneWithoutMatrixLoadsNoMatrixOnRecall();
    void fileWithoutCurrentData();
    void importReadsNeitherCurrentSceneNorCurrentData();

    void saveAppendsTheSuffix_data();
    void saveAppendsTheSuffix();
    void saveStartsAtTheSuggestedOrCurrentName();
    void decliningTheOverwriteAsksForAnotherName();
    void failedSaveKeepsThePreviousFile_data();
    void failedSaveKeepsThePreviousFile();
    void failedOpenOrSaveKeepsTheWorkingFolder_data();
    void failedOpenOrSaveKeepsTheWorkingFolder();
    void workingFolder_data();
    void workingFolder();
    void chooseAndLoadSceneFile();

    void foreignFileIsRefused_data();
    void foreignFileIsRefused();
    void elementsWithTooManyAttributesAreRefused_data();
    void elementsWithTooManyAttributesAreRefused();
    void damagedFileIsReadAsFarAsItGoes_data();
    void damagedFileIsReadAsFarAsItGoes();

    void settingsElementRoundTrip();
    void namesXmlCannotHoldAreLeftOutOfBothFiles_data();
    void namesXmlCannotHoldAreLeftOutOfBothFiles();
    void settingsWithoutLayoutOrCurrentData();

private:
    // Valid only between init and cleanup, while m_f is set.
    SceneMemory *memory() const { return m_f->memory(); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Saves through the dialog with one file name and one Yes queued; returns what saveSceneFile
    // returns.
    bool save(SceneFixture &f, const QString &chosen, const QString &suggested = QString());
    // Loads a scene with the given children and returns slot 1.
    SceneEntry loadOneScene(const QString &children);
    // Stores three scenes with different states, names that need escaping,
    // a mute matrix and effect bytes.
    void storeSampleScenes();

    std::unique_ptr<SceneFixture> m_f;
    // Holds the files of one test row; the folder and everything in it is deleted when this is
    // reset.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSceneFiles::init()
{
    m_f = std::make_unique<SceneFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(memory());
    // The remembered folder lives in the settings and not in the fixture, so it would carry over
    // from one test to the next and change where the dialogs start.
    MySettings().remove(QLatin1String(PreferenceKeys::kWorkingFolder));
}

void TstSceneFiles::cleanup()
{
    // The fixture goes before the folder, so no scene memory outlives the files it worked with.
    m_f.reset();
    m_dir.reset();
}

bool TstSceneFiles::save(SceneFixture &f, const QString &chosen, const QString &suggested)
{
    // Assigning the lists, rather than appending, discards answers left over from an earlier call.
    // The Yes is used only if the chosen file already exists, so the same helper serves first
    // saves and overwrites.
    f.ui()->saveAnswers = {chosen};
    f.ui()->yesNoAnswers = {true};
    return f.memory()->saveSceneFile(nullptr, suggested);
}

void TstSceneFiles::storeSampleScenes()
{
    // The matrix holds one row of 30 channels for each of 4 mixes. Byte 0 is the first channel of
    // the first mix, byte 31 the second channel of the second mix and byte 119 the last of all.
    // Values such as 0xff and 254 show that bytes above 127 survive the file.
    QByteArray matrix(SceneEntry::kMuteBytes, char(0xff));
    matrix[0] = 0;
    matrix[31] = 1;
    matrix[119] = char(254);
    QVERIFY(m_f->muteSolo()->loadSavedMutes(matrix));
    m_f->setup()->setFxInsPoint(3, 1);
    m_f->setup()->setChFxType(4, 2);

    // The fader moves before each store, so the three scenes hold different states and a mix-up of
    // slots shows in a comparison.
    QVERIFY(m_f->setFader(0, 10));
    QVERIFY(memory()->storeScene(1, QStringLiteral("Intro")));
    QVERIFY(m_f->setFader(0, 20));
    // Holds the characters XML has to escape and some outside Latin-1, which covers escaping and
    // UTF-8 in one name.
    QVERIFY(memory()->storeScene(4, QStringLiteral("<&\"'> Ümlaut 日本")));
    QVERIFY(m_f->setFader(5, 99));
    // A scene with a state but no name: it still counts as filled, because emptiness depends on
    // the state and not on the name.
    QVERIFY(memory()->storeScene(20, QString()));
}

SceneEntry TstSceneFiles::loadOneScene(const QString &children)
{
    const QString file = path(QStringLiteral("one.KX460"));
    // "AQID" is the Base64 text of the three bytes 01 02 03, hence sz 3 and cvtSz 4. The children
    // follow the text directly, where a written file has them too.
    const QString scene =
        QStringLiteral("<Scene No=\"1\" name=\"one\" sz=\"3\" cvtSz=\"4\">AQID%1</Scene>")
            .arg(children);
    // Either failure returns a default entry, which has none of this scene's data, so the caller's
    // comparisons fail instead of the helper.
    if (!SceneFileText::write(file, SceneFileText::document(scene)))
        return {};
    if (!memory()->loadSceneFile(nullptr, file, false))
        return {};
    return memory()->scene(1);
}

void TstSceneFiles::writtenFileReadsBackAsTheSame22Entries()
{
    storeSampleScenes();
    memory()->setCurrentScene(4);
    // Fader and insert point change after the last store. The live state now differs from all
    // stored scenes, and a reader that filled slot 21 from one of them would be found out.
    QVERIFY(m_f->setFader(2, 64));
    m_f->setup()->setFxInsPoint(7, 1);
    const std::optional<SceneEntry> live = memory()->liveEntry();
    QVERIFY(live);
    // Taken before the save, so the comparison below is against what the slots held when the file
    // was written.
    const SceneList written = m_f->scenes();
    QVERIFY(save(*m_f, path(QStringLiteral("roundtrip.KX460"))));

    SceneFixture other;
    // The sample matrix restores on switches when the mute and solo logic
    // re-synchronises after the recall; without it the device holds exactly
    // the current data.
    QObject::disconnect(other.memory(), &SceneMemory::sceneRecall, other.muteSolo(),
                        &MuteSolo::slotSceneRecall);
    // Has to be connected before the load, because the recall happens inside loadSceneFile.
    QSignalSpy recalled(other.memory(), &SceneMemory::sceneRecall);
    QVERIFY(other.memory()->loadSceneFile(nullptr, path(QStringLiteral("roundtrip.KX460")), false));

    for (int i = 0; i <= 20; ++i)
        QCOMPARE(other.memory()->scene(i), written[i]);
    // Slot 21 receives the file's CurrentData, which is the live state at the time of saving and
    // not what the saving memory had in its own slot 21.
    QCOMPARE(other.memory()->scene(21), *live);
    QCOMPARE(other.memory()->currentScene(), 4);
    // The file name is kept without its folder.
    QCOMPARE(other.memory()->currentFileName(), QStringLiteral("roundtrip.KX460"));
    QVERIFY(!other.memory()->modified());
    // The current data is recalled into the device.
    QCOMPARE(recalled.count(), 1);
    QCOMPARE(other.snapshot(), live->state);
    QCOMPARE(other.setup()->fxInsPointBytes(), live->fxInsPoints);
}

void TstSceneFiles::writtenFileHasTheElementOrderAndIsWellFormed()
{
    storeSampleScenes();
    const QString file = path(QStringLiteral("order.KX460"));
    QVERIFY(save(*m_f, file));
    const QByteArray content = SceneFileText::read(file);

    // Compares the raw bytes, since an XML reader would not show differences in the line breaks,
    // the DOCTYPE or the indentation.
    QVERIFY(content.startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE KX460>\n<KX460File>\n"));
    QVERIFY(content.contains("\n    <Header>KX460 File</Header>\n    <Version>1.1.0</Version>\n"));

    QXmlStreamReader reader(content);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name(), QLatin1String("KX460File"));
    const QStringList scene = {
        QStringLiteral("SceneData/Scene"), QStringLiteral("SceneData/Scene/MuteStatus"),
        QStringLiteral("SceneData/Scene/FxInsPosStatus"),
        QStringLiteral("SceneData/Scene/ChFxTypeStatus"), QStringLiteral("SceneData/Scene/Names")};
    QStringList expected = {QStringLiteral("Header"), QStringLiteral("Version"),
                            QStringLiteral("SceneData")};
    // Three times, once for each sample scene. Empty slots leave no element in the file, and
    // neither does slot 0.
    expected += scene + scene + scene;
    expected += {QStringLiteral("CurrentScene"),
                 QStringLiteral("CurrentData"),
                 QStringLiteral("CurrentData/MuteStatus"),
                 QStringLiteral("CurrentData/FxInsPosStatus"),
                 QStringLiteral("CurrentData/ChFxTypeStatus"),
                 QStringLiteral("CurrentData/Names")};
    QCOMPARE(elementPaths(reader), expected);
    // elementPaths ends in the same way at the end of the root and at a parse error, so only this
    // check tells the two apart.
    QVERIFY(!reader.hasError());

    // Attributes in their order; the state's text directly after the start tag.
    reader.clear();
    // A second pass over the same bytes, this time token by token, because the first pass skipped
    // over texts and attributes.
    reader.addData(content);
    QStringList scenes;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == QLatin1String("Scene")) {
            QCOMPARE(attributeNames(attributes), QStringList({"No", "name", "sz", "cvtSz"}));
            scenes.append(attributes.value(QLatin1String("No")).toString());
            // Moves the reader from the start tag to its text; from here on the reader's current
            // token is no longer "Scene".
            QCOMPARE(reader.readNext(), QXmlStreamReader::Characters);
            const QString text = reader.text().toString();
            // cvtSz counts the Base64 characters and sz the bytes they decode to. Base64 turns
            // each 3 bytes, or the rest of them, into 4 characters: 3 bytes give 4 and 4 bytes
            // give 8.
            QCOMPARE(attributes.value(QLatin1String("cvtSz")).toInt(), text.size());
            QCOMPARE(QByteArray::fromBase64(text.toLatin1()).size(),
                     attributes.value(QLatin1String("sz")).toInt());
        } else if (reader.name() == QLatin1String("CurrentData")) {
            QCOMPARE(attributeNames(attributes),
                     QStringList({"sz", "cvtSz", "IO", "ChStripPatch", "ExtFX"}));
            QCOMPARE(attributes.value(QLatin1String("IO")), QLatin1String("0"));
            QCOMPARE(attributes.value(QLatin1String("ChStripPatch")), QLatin1String("0"));
            QCOMPARE(attributes.value(QLatin1String("ExtFX")), QLatin1String("0"));
        } else if (reader.name() == QLatin1String("MuteStatus")) {
            QCOMPARE(attributeNames(attributes), QStringList({"ChSz", "OutChSz"}));
            QCOMPARE(attributes.value(QLatin1String("ChSz")), QLatin1String("30"));
            QCOMPARE(attributes.value(QLatin1String("OutChSz")), QLatin1String("4"));
        } else if (reader.name() == QLatin1String("CurrentScene")) {
            // This test never sets a current scene, so 20 comes from storeScene, which makes the
            // slot it has just filled the current one.
            QCOMPARE(reader.readElementText(), QStringLiteral("20"));
        }
    }
    QCOMPARE(scenes, QStringList({"1", "4", "20"}));
    // Line ends are a bare line feed on every platform, so the same scenes give the same bytes.
    QVERIFY(!content.contains('\r'));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Comes last, so that a machine without the tool has still run all the checks above before the
    // test is marked as skipped.
    if (xmllint.isEmpty())
        QSKIP("xmllint is not installed (Debian package libxml2-utils)");
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), file});
    QVERIFY(lint.waitForFinished(30000));
    // Looked at besides the exit code, as a parser can print a warning and still return 0.
    QCOMPARE(lint.readAllStandardError(), QByteArray());
    QCOMPARE(lint.exitCode(), 0);
}

void TstSceneFiles::blocksAreFittedToTheirCounts_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<QByteArray>("mutes");
    QTest::addColumn<int>("muteChannels");
    QTest::addColumn<int>("muteMixes");
    QTest::addColumn<QByteArray>("fxInsPoints");
    QTest::addColumn<QByteArray>("fxTypes");

    // Both FX blocks with a count of 0, which come out empty. Rows about the mute matrix add this
    // so that only the matrix can differ.
    const QString fx0 = QStringLiteral(
        "<FxInsPosStatus ChSz=\"0\"></FxInsPosStatus><ChFxTypeStatus ChSz=\"0\"></ChFxTypeStatus>");
    const QString noMutes = QStringLiteral("<MuteStatus ChSz=\"0\" OutChSz=\"0\"></MuteStatus>");
    const QByteArray none;

    {
        // Channels that the count does not cover become 1: the file has 24 entries, so the last 4
        // of the 28 are 1. This is a different case from bytes the count promises but the text
        // lacks, which become 0.
        const QString children = noMutes
            + QStringLiteral("<FxInsPosStatus ChSz=\"24\">%1</FxInsPosStatus>"
                             "<ChFxTypeStatus ChSz=\"28\">%2</ChFxTypeStatus>")
                  .arg(SceneFileText::base64(bytesOf(24, 2)), SceneFileText::base64(counting(28)));
        QTest::newRow("FxInsPosStatus ChSz 24")
            << children << none << 0 << 0 << bytesOf(24, 2) + bytesOf(4, 1) << counting(28);
    }
    {
        // The file's rows are 28 long and the matrix rows 30, so the second mix moves from byte 28
        // to byte 30. The two missing channels of each mix and the two missing mixes keep the
        // default of 1.
        const QByteArray rows = counting(28, 10) + counting(28, 100);
        QByteArray matrix = bytesOf(120, 1);
        matrix.replace(0, 28, counting(28, 10));
        matrix.replace(30, 28, counting(28, 100));
        const QString children =
            QStringLiteral("<MuteStatus ChSz=\"28\" OutChSz=\"2\">%1</MuteStatus>")
                .arg(SceneFileText::base64(rows))
            + fx0;
        QTest::newRow("MuteStatus ChSz 28 OutChSz 2")
            << children << matrix << 30 << 4 << none << none;
    }
    {
        // Without any bytes there is no matrix at all, whatever the counts say: the result is
        // empty with 0 channels and 0 mixes, not 120 default entries.
        QTest::newRow("MuteStatus with an empty text")
            << QStringLiteral("<MuteStatus ChSz=\"30\" OutChSz=\"4\"></MuteStatus>") + fx0 << none
            << 0 << 0 << none << none;
        // The reverse of the row before: 120 bytes of text, but a count of 0 makes the block
        // absent.
        QTest::newRow("MuteStatus with a count of 0")
            << QStringLiteral("<MuteStatus ChSz=\"30\" OutChSz=\"0\">%1</MuteStatus>")
                    .arg(SceneFileText::base64(counting(120)))
                + fx0
            << none << 0 << 0 << none << none;
    }
    {
        // The counts promise 120 bytes and the text has 100. The last 20 are within the counts, so
        // they are filled with 0 and not with the default of 1.
        QByteArray padded = counting(100);
        padded.append(20, '\0');
        QTest::newRow("MuteStatus 30 x 4 with a short text")
            << QStringLiteral("<MuteStatus ChSz=\"30\" OutChSz=\"4\">%1</MuteStatus>")
                    .arg(SceneFileText::base64(counting(100)))
                + fx0
            << padded << 30 << 4 << none << none;
    }
    {
        // Six mixes of 40 entries: the first 30 of each of the first four.
        const QByteArray rows = counting(240);
        QByteArray matrix;
        // The file's row length decides where a mix begins. Mix 1 is read from byte 40 and lands
        // at byte 30; channels 30 to 39 of each mix and the whole of mixes 4 and 5 are dropped.
        for (int mix = 0; mix < 4; ++mix)
            matrix += rows.mid(qsizetype(mix) * 40, 30);
        QTest::newRow("MuteStatus ChSz 40 OutChSz 6")
            << QStringLiteral("<MuteStatus ChSz=\"40\" OutChSz=\"6\">%1</MuteStatus>")
                    .arg(SceneFileText::base64(rows))
                + fx0
            << matrix << 30 << 4 << none << none;
    }
    {
        // One block is too long and one too short. Of 30 insert points the first 28 stay; the 10
        // types present are followed by 18 zeros, because the count of 28 covers them.
        const QString children = noMutes
            + QStringLiteral("<FxInsPosStatus ChSz=\"30\">%1</FxInsPosStatus>"
                             "<ChFxTypeStatus ChSz=\"28\">%2</ChFxTypeStatus>")
                  .arg(SceneFileText::base64(counting(30, 50)),
                       SceneFileText::base64(counting(10)));
        QTest::newRow("surplus dropped, missing bytes 0")
            << children << none << 0 << 0 << counting(28, 50) << counting(10) + bytesOf(18, 0);
    }
    {
        // The first place belongs to MuteStatus, and the 7s standing there are not kept: the 8s of
        // the second block are expected. The unknown element in between does not stop the 9s from
        // being read.
        const QString children =
            QStringLiteral("<FxInsPosStatus ChSz=\"28\">%1</FxInsPosStatus>"
                           "<FxInsPosStatus ChSz=\"28\">%2</FxInsPosStatus>"
                           "<Other/><ChFxTypeStatus ChSz=\"28\">%3</ChFxTypeStatus>")
                .arg(SceneFileText::base64(bytesOf(28, 7)), SceneFileText::base64(bytesOf(28, 8)),
                     SceneFileText::base64(bytesOf(28, 9)));
        QTest::newRow("first child not MuteStatus")
            << children << none << 0 << 0 << bytesOf(28, 8) << bytesOf(28, 9);
    }
    {
        // "AgI=" is Base64 for the two bytes 02 02, and the count of 2 leaves the other 26 at the
        // default of 1. The block is found although two unknown elements stand before it.
        const QString children = noMutes
            + QStringLiteral("<Other/><Other/><ChFxTypeStatus ChSz=\"2\">AgI=</ChFxTypeStatus>");
        QTest::newRow("second child not FxInsPosStatus")
            << children << none << 0 << 0 << none << bytesOf(2, 2) + bytesOf(26, 1);
    }
    {
        // Decoding skips characters outside the Base64 alphabet, here '*', '!', the line break and
        // the blanks. What is left are the 36 characters for 27 bytes, one fewer than the count,
        // so the last byte becomes 0.
        const QString children = noMutes
            + QStringLiteral("<FxInsPosStatus ChSz=\"28\">*%1!\n  %2</FxInsPosStatus>")
                  .arg(SceneFileText::base64(bytesOf(27, 3)).left(20),
                       SceneFileText::base64(bytesOf(27, 3)).mid(20))
            + QStringLiteral("<ChFxTypeStatus ChSz=\"28\"></ChFxTypeStatus>");
        QTest::newRow("Base64 with foreign characters")
            << children << none << 0 << 0 << bytesOf(27, 3) + bytesOf(1, 0) << none;
    }
    {
        // The product of the two mute counts is far beyond an int, and 99999999999 does not fit
        // one at all. The mute counts cover all 120 places, so the three bytes of the text are
        // followed by zeros. A count that cannot be read or is negative makes its FX block absent.
        const QString children = QStringLiteral(
            "<MuteStatus ChSz=\"2147483647\" OutChSz=\"2147483647\">AQID</MuteStatus>"
            "<FxInsPosStatus ChSz=\"99999999999\">AQID</FxInsPosStatus>"
            "<ChFxTypeStatus ChSz=\"-4\">AQID</ChFxTypeStatus>");
        QByteArray matrix = bytesOf(120, 1);
        matrix.replace(0, 30, QByteArray::fromHex("010203") + bytesOf(27, 0));
        for (int mix = 1; mix < 4; ++mix)
            matrix.replace(qsizetype(mix) * 30, 30, bytesOf(30, 0));
        QTest::newRow("huge and negative counts") << children << matrix << 30 << 4 << none << none;
    }
}

void TstSceneFiles::blocksAreFittedToTheirCounts()
{
    QFETCH(QString, children);
    QFETCH(QByteArray, mutes);
    QFETCH(int, muteChannels);
    QFETCH(int, muteMixes);
    QFETCH(QByteArray, fxInsPoints);
    QFETCH(QByteArray, fxTypes);

    const SceneEntry entry = loadOneScene(children);
    QCOMPARE(entry.name, QStringLiteral("one"));
    // Checked in every row: the children must not disturb the state text standing before them.
    QCOMPARE(entry.state, QByteArray::fromHex("010203"));
    QCOMPARE(entry.mutes, mutes);
    QCOMPARE(entry.muteChannels, muteChannels);
    QCOMPARE(entry.muteMixes, muteMixes);
    QCOMPARE(entry.fxInsPoints, fxInsPoints);
    // The count kept with an entry is the fitted one and not the file's ChSz: it is 28 for files
    // that said 24, 30 or 2, and 0 if the block is absent.
    QCOMPARE(entry.fxInsPointCount, fxInsPoints.isEmpty() ? 0 : 28);
    QCOMPARE(entry.fxTypes, fxTypes);
    QCOMPARE(entry.fxTypeCount, fxTypes.isEmpty() ? 0 : 28);
}

void TstSceneFiles::stateIsFittedToSz_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QByteArray>("state");
    // The text decodes to 01 02 03 in each row. A larger sz pads with zeros and a smaller one cuts
    // from the end.
    QTest::newRow("sz larger than the text") << "5" << QByteArray::fromHex("0102030000");
    QTest::newRow("sz smaller than the text") << "2" << QByteArray::fromHex("0102");
    QTest::newRow("sz 0: an empty slot") << "0" << QByteArray();
    // Text that is no number acts like 0, so the slot is empty while the file as a whole is still
    // accepted.
    QTest::newRow("sz not a number") << "many" << QByteArray();
}

void TstSceneFiles::stateIsFittedToSz()
{
    QFETCH(QString, size);
    QFETCH(QByteArray, state);
    const QString file = path(QStringLiteral("sz.KX460"));
    QVERIFY(SceneFileText::write(
        file, SceneFileText::document(SceneFileText::scene(6, QStringLiteral("six"), size))));
    QVERIFY(memory()->loadSceneFile(nullptr, file, false));
    QCOMPARE(memory()->scene(6).state, state);
    // stateSize follows the fitted state and not the number of bytes in the file's text.
    QCOMPARE(memory()->scene(6).stateSize, int(state.size()));
    QCOMPARE(memory()->isSceneEmpty(6, false), state.isEmpty());
}

void TstSceneFiles::sceneWithoutMatrixLoadsNoMatrixOnRecall()
{
    // The device starts with a saved matrix that is marked as loaded, the condition which
    // recalling a scene without a matrix has to end.
    QByteArray matrix(SceneEntry::kMuteBytes, char(1));
    QVERIFY(m_f->muteSolo()->loadSavedMutes(matrix));
    m_f->muteSolo()->setSavedMutesLoaded(true);
    // A complete snapshot of the device, so that the recall below has a full state to work with
    // and does not fail for another reason.
    const QString state = SceneFileText::base64(m_f->snapshot());
    const QString file = path(QStringLiteral("nomatrix.KX460"));
    // cvtSz is 0 although a text follows; the scene loads all the same, with its size taken from
    // sz.
    const QString scene =
        QStringLiteral("<Scene No=\"2\" name=\"n\" sz=\"%1\" cvtSz=\"0\">%2"
                       "<MuteStatus ChSz=\"30\" OutChSz=\"4\"></MuteStatus>"
                       "<FxInsPosStatus ChSz=\"0\"/><ChFxTypeStatus ChSz=\"0\"/></Scene>")
            .arg(m_f->snapshot().size())
            .arg(state);
    QVERIFY(SceneFileText::write(file, SceneFileText::document(scene)));
    QVERIFY(memory()->loadSceneFile(nullptr, file, false));
    QVERIFY(!memory()->scene(2).hasMuteMatrix());

    // Keeps the mute and solo logic from reacting to the recall, so the two checks below see only
    // what recallScene itself did.
    QObject::disconnect(memory(), &SceneMemory::sceneRecall, m_f->muteSolo(),
                        &MuteSolo::slotSceneRecall);
    QVERIFY(memory()->recallScene(2));
    // Only the mark is cleared. The matrix saved before stays byte for byte as it was.
    QVERIFY(!m_f->muteSolo()->savedMutesLoaded());
    QCOMPARE(m_f->muteSolo()->savedMutesBytes(), matrix);
}

void TstSceneFiles::fileWithoutCurrentData()
{
    storeSampleScenes();
    // With the device unplugged there is no live state to save, and the file leaves out
    // CurrentScene as well as CurrentData. It is plugged in again before the load, so a recall
    // would be possible if the file asked for one.
    m_f->device()->unplug();
    const QString file = path(QStringLiteral("nocurrent.KX460"));
    QVERIFY(save(*m_f, file));
    m_f->device()->plug();
    const QByteArray content = SceneFileText::read(file);
    // The blank after the name matters: "<Scene" alone would also match "<SceneData>".
    QVERIFY(content.contains("<Scene "));
    QVERIFY(!content.contains("CurrentScene"));
    QVERIFY(!content.contains("CurrentData"));

    // Fills slot 21 so that the load can be seen to empty it; a file without CurrentData must not
    // leave the old content there.
    QVERIFY(memory()->storeScene(21, QStringLiteral("held")));
    memory()->setCurrentScene(6);
    // A value that none of the sample scenes stored, so a recall that should not happen would move
    // the fader away from 5.
    QVERIFY(m_f->setFader(0, 5));
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);
    QVERIFY(memory()->loadSceneFile(nullptr, file, false));
    QCOMPARE(memory()->currentScene(), 6);
    QCOMPARE(memory()->scene(21), SceneEntry::empty(21));
    QCOMPARE(recalled.count(), 0);
    QCOMPARE(m_f->fader(0), 5);
    QCOMPARE(memory()->sceneName(4), QStringLiteral("<&\"'> Ümlaut 日本"));
}

void TstSceneFiles::importReadsNeitherCurrentSceneNorCurrentData()
{
    storeSampleScenes();
    memory()->setCurrentScene(4);
    const QString file = path(QStringLiteral("source.KX460"));
    QVERIFY(save(*m_f, file));
    // Makes sure the file does hold current data; otherwise the checks below would pass without
    // anything having been left out.
    QVERIFY(SceneFileText::read(file).contains("<CurrentData "));

    // Empties the slots and then fills one the file does not use, so any imported scene that
    // reached the memory's own slots would show in the comparison with before.
    memory()->initializeScenes();
    QVERIFY(memory()->storeScene(9, QStringLiteral("Mine")));
    memory()->setCurrentScene(9);
    const SceneList before = m_f->scenes();
    QVERIFY(memory()->modified());
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);

    QVERIFY(memory()->loadSceneFile(nullptr, file, true));
    QCOMPARE(m_f->scenes(), before);
    // The file says 4. Importing fills a separate set of scenes and leaves the current scene and
    // the modified mark as they were.
    QCOMPARE(memory()->currentScene(), 9);
    QVERIFY(memory()->modified());
    // The file name is the one thing an import does take over.
    QCOMPARE(memory()->currentFileName(), QStringLiteral("source.KX460"));
    QCOMPARE(recalled.count(), 0);
    QVERIFY(!memory()->importing());
    QCOMPARE(memory()->importSceneName(1), QStringLiteral("Intro"));
    QCOMPARE(memory()->importSceneName(20), QString());
    // Scene 20 was stored without a name, so its empty name above does not mean that nothing was
    // imported.
    QVERIFY(!memory()->isSceneEmpty(20, true));
    QCOMPARE(memory()->importScene(21), SceneEntry::empty(21));
}

void TstSceneFiles::saveAppendsTheSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The suffix is brought to its exact spelling instead of being added a second time.
    QTest::newRow("lower-case suffix") << "live.kx460"
                                       << "live.KX460";
    QTest::newRow("no suffix") << "set"
                               << "set.KX460";
    QTest::newRow("the suffix") << "mix.KX460"
                                << "mix.KX460";
    // Only a suffix at the very end counts, so this name gets another one.
    QTest::newRow("suffix inside the name") << "a.KX460.txt"
                                            << "a.KX460.txt.KX460";
}

void TstSceneFiles::saveAppendsTheSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    storeSampleScenes();
    // Shows that there is something for the save to reset; both marks are checked again
    // afterwards.
    QVERIFY(m_f->deviceChanged());

    QVERIFY(save(*m_f, path(chosen)));
    QVERIFY(QFileInfo::exists(path(written)));
    // Lists hidden files too, so a temporary file left behind by the save would be found.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
    QCOMPARE(memory()->currentFileName(), written);
    QVERIFY(!memory()->modified());
    QVERIFY(!m_f->deviceChanged());
    QVERIFY(!memory()->isModified());
    QCOMPARE(memory()->workingFolder(), m_dir->path());
    QCOMPARE(m_f->ui()->saveDialogs.size(), 1);
    QCOMPARE(m_f->ui()->saveDialogs[0].caption, QStringLiteral("Save Scene File"));
    QCOMPARE(m_f->ui()->saveDialogs[0].filter, QStringLiteral("Scene Files (*.KX460)"));
    // The chosen file did not exist, so the Yes that save had queued was never needed.
    QVERIFY(m_f->ui()->questions.isEmpty());
    QCOMPARE(m_f->ui()->activations, 1);
    QVERIFY(SceneMemory::isSceneFile(path(written)));
}

void TstSceneFiles::saveStartsAtTheSuggestedOrCurrentName()
{
    storeSampleScenes();
    // The suggestion is used as the start of the dialog. It lies in the documents folder because
    // init removed the remembered folder.
    QVERIFY(save(*m_f, path(QStringLiteral("first")), QStringLiteral("Untitled")));
    QCOMPARE(m_f->ui()->saveDialogs[0].start,
             QDir(NS_KXUtilities::documentsFolder()).filePath(QStringLiteral("Untitled")));

    QVERIFY(save(*m_f, path(QStringLiteral("second"))));
    // With an empty suggestion the dialog starts at the current file, in the folder that the first
    // save has just made the working folder.
    QCOMPARE(m_f->ui()->saveDialogs[1].start, path(QStringLiteral("first.KX460")));

    // Scenes from no file, saved without a name: a file name in the folder,
    // not the folder's own name.
    SceneFixture fresh;
    // No answer is queued, which counts as a cancelled dialog: one dialog, then false.
    QVERIFY(!fresh.memory()->saveSceneFile(nullptr, QString()));
    QCOMPARE(fresh.ui()->saveDialogs.size(), 1);
    QCOMPARE(fresh.ui()->saveDialogs[0].start,
             QDir(fresh.memory()->workingFolder()).filePath(QStringLiteral("Untitled")));
}

void TstSceneFiles::decliningTheOverwriteAsksForAnotherName()
{
    storeSampleScenes();
    const QString existing = path(QStringLiteral("taken.KX460"));
    QVERIFY(SceneFileText::write(existing, "keep me"));

    // No, then the dialog again: cancelled.
    m_f->ui()->saveAnswers = {path(QStringLiteral("taken.kx460"))};
    // One No for one file name. When the dialog comes back the answers are used up, so it counts
    // as cancelled and the save returns false.
    m_f->ui()->yesNoAnswers = {false};
    QVERIFY(!memory()->saveSceneFile(nullptr, QString()));
    QCOMPARE(m_f->ui()->saveDialogs.size(), 2);
    QCOMPARE(m_f->ui()->saveDialogs[1].start, m_f->ui()->saveDialogs[0].start);
    // The answer was "taken.kx460" but the question names "taken.KX460": the suffix is corrected
    // before the check for an existing file, so the user is asked about the file that would really
    // be replaced.
    QCOMPARE(
        m_f->ui()->questions,
        QStringList{existing + QStringLiteral(" already exists.\nDo you want to overwrite it?")});
    QCOMPARE(SceneFileText::read(existing), QByteArray("keep me"));
    // A cancelled save leaves the scenes marked as modified and sets no file name.
    QVERIFY(memory()->modified());
    QVERIFY(memory()->currentFileName().isEmpty());

    // No, then another name; then Yes over the first one.
    m_f->ui()->saveAnswers = {existing, path(QStringLiteral("other"))};
    // The No belongs to the first name only. "other" does not exist yet, so it is written without
    // a question.
    m_f->ui()->yesNoAnswers = {false};
    QVERIFY(memory()->saveSceneFile(nullptr, QString()));
    QCOMPARE(memory()->currentFileName(), QStringLiteral("other.KX460"));
    QCOMPARE(SceneFileText::read(existing), QByteArray("keep me"));

    m_f->ui()->saveAnswers = {existing};
    m_f->ui()->yesNoAnswers = {true};
    QVERIFY(memory()->saveSceneFile(nullptr, QString()));
    QVERIFY(SceneMemory::isSceneFile(existing));
}

void TstSceneFiles::failedSaveKeepsThePreviousFile_data()
{
    QTest::addColumn<FailurePoint>("point");
    QTest::addColumn<int>("error"); // the system's reason the user is shown
    // Each row stops the save at a different step and names the error code that the failing step
    // reports.
    QTest::newRow("no temporary file") << FailurePoint::CreateTemporary << EACCES;
    QTest::newRow("write fails half-way") << FailurePoint::Write << ENOSPC;
    QTest::newRow("flush fails") << FailurePoint::Sync << EIO;
    QTest::newRow("rename fails") << FailurePoint::Rename << EXDEV;
}

void TstSceneFiles::failedSaveKeepsThePreviousFile()
{
    QFETCH(FailurePoint, point);
    QFETCH(int, error);
    QVERIFY(m_f->setFader(0, 11));
    QVERIFY(memory()->storeScene(1, QStringLiteral("Old")));
    const QString file = path(QStringLiteral("song.KX460"));
    QVERIFY(save(*m_f, file));
    const QByteArray previous = SceneFileText::read(file);

    QVERIFY(m_f->setFader(0, 12));
    // Changes a scene that is in the file and adds one that is not, so both a partly written file
    // and a fully replaced one would differ from the old content.
    QVERIFY(memory()->storeScene(1, QStringLiteral("New")));
    QVERIFY(memory()->storeScene(2, QStringLiteral("Also new")));
    // From here on the memory saves through steps that fail at the given point; the save above
    // still used the ordinary ones and produced the file to be kept.
    memory()->setSaveSteps(std::make_shared<FailingSaveSteps>(point));
    m_f->ui()->warnings.clear();
    QVERIFY(!save(*m_f, file));

    QCOMPARE(m_f->ui()->warnings.size(), 1);
    const QString warning = m_f->ui()->warnings.first();
    QVERIFY2(warning.contains(file), qPrintable(warning));
    // The warning has to contain the system's own text for the error code as well as the path.
    QVERIFY2(warning.contains(qt_error_string(error)), qPrintable(warning));
    QCOMPARE(SceneFileText::read(file), previous);
    // After each kind of failure the temporary file must be gone too, hidden or not.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("song.KX460")});
    // Both marks stay set, because the changes are still not in any file.
    QVERIFY(memory()->modified());
    QVERIFY(m_f->deviceChanged());
    QCOMPARE(memory()->currentFileName(), QStringLiteral("song.KX460"));

    // A separate fixture reads the file, so the result cannot come from scenes that are still in
    // memory.
    SceneFixture reader;
    QVERIFY(reader.memory()->loadSceneFile(nullptr, file, false));
    QCOMPARE(reader.memory()->sceneName(1), QStringLiteral("Old"));
    QVERIFY(reader.memory()->isSceneEmpty(2, false));
}

void TstSceneFiles::failedOpenOrSaveKeepsTheWorkingFolder_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("save fails") << "save";
    QTest::newRow("open of a file that is no scene file") << "open foreign";
    QTest::newRow("import of a file that is no scene file") << "import foreign";
}

void TstSceneFiles::failedOpenOrSaveKeepsTheWorkingFolder()
{
    QFETCH(QString, action);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("kept")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("elsewhere")));
    const QString kept = path(QStringLiteral("kept"));
    // Takes the path of a file and remembers its folder. The file itself does not have to exist.
    memory()->setWorkingFolder(QDir(kept).filePath(QStringLiteral("any.KX460")));
    QCOMPARE(memory()->workingFolder(), kept);
    QVERIFY(memory()->storeScene(1, QStringLiteral("Mine")));

    const QString target = path(QStringLiteral("elsewhere/file.KX460"));
    if (action == QLatin1String("save")) {
        // Rename is the point where the data has already been written, so even a save that gets
        // this far must not move the working folder.
        memory()->setSaveSteps(std::make_shared<FailingSaveSteps>(FailurePoint::Rename));
        QVERIFY(!save(*m_f, target));
    } else {
        // Well-formed XML with another root element, so it is refused for its kind and not for a
        // syntax error.
        QVERIFY(SceneFileText::write(target, "<?xml version=\"1.0\"?><Other/>"));
        m_f->ui()->openAnswers = {target};
        QVERIFY(
            !memory()->chooseAndLoadSceneFile(nullptr, action == QLatin1String("import foreign")));
        QCOMPARE(m_f->ui()->warnings, QStringList{QStringLiteral("Invalid file.")});
    }
    // The folder of the chosen file is remembered only after success; the user's next dialog still
    // starts in "kept".
    QCOMPARE(memory()->workingFolder(), kept);
    // The refused file has not emptied or replaced the scenes in memory, not even when opened as
    // the working file.
    QCOMPARE(memory()->sceneName(1), QStringLiteral("Mine"));
}

void TstSceneFiles::workingFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isResult");
    QTest::newRow("an existing folder") << "dir" << true;
    QTest::newRow("a folder that is gone") << "dir/gone" << false;
    QTest::newRow("a relative path") << "relative" << false;
    QTest::newRow("nothing stored") << "" << false;
}

void TstSceneFiles::workingFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, isResult);
    QString value = stored;
    // "dir" stands for the temporary folder, whose path is known only at run time: "dir/gone"
    // becomes that path followed by "/gone".
    if (stored.startsWith(QLatin1String("dir")))
        value = m_dir->path() + stored.mid(3);
    // For "nothing stored" the key stays absent, as init left it, which is a different case from
    // an empty value.
    if (!stored.isEmpty())
        MySettings().setValue(QLatin1String(PreferenceKeys::kWorkingFolder), value);
    // A stored path counts only if it is absolute and the folder still exists; otherwise the
    // documents folder takes its place.
    QCOMPARE(memory()->workingFolder(), isResult ? value : NS_KXUtilities::documentsFolder());

    // Only a path whose folder exists is remembered.
    memory()->setWorkingFolder(m_dir->filePath(QStringLiteral("missing/file.KX460")));
    QCOMPARE(memory()->workingFolder(), isResult ? value : NS_KXUtilities::documentsFolder());
    memory()->setWorkingFolder(QString());
    QCOMPARE(memory()->workingFolder(), isResult ? value : NS_KXUtilities::documentsFolder());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    // The folder exists and the file does not, which is enough, as a file about to be saved is in
    // the same position.
    memory()->setWorkingFolder(m_dir->filePath(QStringLiteral("sub/not-yet.KX460")));
    QCOMPARE(memory()->workingFolder(), m_dir->filePath(QStringLiteral("sub")));
}

void TstSceneFiles::chooseAndLoadSceneFile()
{
    storeSampleScenes();
    const QString file = path(QStringLiteral("chosen.KX460"));
    QVERIFY(save(*m_f, file));

    SceneFixture other;
    // Without a queued answer the dialog is cancelled: false, and nothing is loaded.
    QVERIFY(!other.memory()->chooseAndLoadSceneFile(nullptr, false));
    QCOMPARE(other.ui()->openDialogs.size(), 1);
    QCOMPARE(other.ui()->openDialogs[0].caption, QStringLiteral("Open Scene File"));
    QCOMPARE(other.ui()->openDialogs[0].start, other.memory()->workingFolder());
    QCOMPARE(other.ui()->openDialogs[0].filter, QStringLiteral("Scene Files (*.KX460)"));
    QVERIFY(other.memory()->isSceneEmpty(1, false));

    other.ui()->openAnswers = {file};
    QVERIFY(other.memory()->chooseAndLoadSceneFile(nullptr, true));
    QCOMPARE(other.memory()->importSceneName(1), QStringLiteral("Intro"));
    // The scene went to the import set only; the memory's own slot 1 is still empty.
    QVERIFY(other.memory()->isSceneEmpty(1, false));
    QCOMPARE(other.memory()->workingFolder(), m_dir->path());
}

void TstSceneFiles::foreignFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not XML") << "text";
    QTest::newRow("another root") << "root";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("no such file") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("larger than a scene file can be") << "huge";
}

void TstSceneFiles::foreignFileIsRefused()
{
    QFETCH(QString, kind);
    storeSampleScenes();
    QVERIFY(memory()->storeScene(21, QStringLiteral("current")));
    QVERIFY(save(*m_f, path(QStringLiteral("mine.KX460"))));
    // Stored after the save, so the memory is modified and differs from its own file. A refused
    // load has to preserve both.
    QVERIFY(memory()->storeScene(3, QStringLiteral("unsaved")));
    memory()->setCurrentScene(4);
    const SceneList before = m_f->scenes();

    // For "no such file" none of the branches below applies, and the path stays without a file.
    QString file = path(QStringLiteral("foreign.KX460"));
    if (kind == QLatin1String("text")) {
        QVERIFY(SceneFileText::write(file, "KX460File, honestly"));
    } else if (kind == QLatin1String("root")) {
        // A document with the root of a settings file around a valid scene. The root alone
        // decides, so the scene inside must not be picked up.
        QVERIFY(SceneFileText::write(file,
                                     "<?xml version=\"1.0\"?><KX460SettingFile><Dev ID=\"0\">"
                                         + SceneFileText::scene(2, QStringLiteral("x")).toUtf8()
                                         + "</Dev></KX460SettingFile>"));
    } else if (kind == QLatin1String("empty")) {
        QVERIFY(SceneFileText::write(file, QByteArray()));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.KX460")));
        file = path(QStringLiteral("folder.KX460"));
    } else if (kind == QLatin1String("huge")) {
        // Begins as a valid scene file and is then grown to one byte over kMaxFileSize, the
        // smallest size that is too large.
        QVERIFY(SceneFileText::write(
            file, SceneFileText::document(SceneFileText::scene(2, QStringLiteral("x")))));
        QFile grow(file);
        QVERIFY(grow.resize(SceneMemory::kMaxFileSize + 1));
    }
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);
    m_f->ui()->warnings.clear();

    QVERIFY(!SceneMemory::isSceneFile(file));
    QVERIFY(!memory()->loadSceneFile(nullptr, file, false));
    QCOMPARE(m_f->ui()->warnings, QStringList{QStringLiteral("Invalid file.")});
    // The refusal comes before any slot is emptied, so a failed open costs the user nothing.
    QCOMPARE(m_f->scenes(), before);
    QCOMPARE(memory()->currentScene(), 4);
    QVERIFY(memory()->modified());
    QCOMPARE(memory()->currentFileName(), QStringLiteral("mine.KX460"));
    QCOMPARE(recalled.count(), 0);

    // Importing the same file fails as well and leaves the import set empty.
    QVERIFY(!memory()->loadSceneFile(nullptr, file, true));
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        QVERIFY(memory()->isSceneEmpty(i, true));
}

namespace {

// `count` made-up attributes "a0".."a<count-1>".
QString extraAttributes(int count)
{
    QString text;
    text.reserve(qsizetype(count) * 12);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" a%1=\"%1\"").arg(i);
    return text;
}

} // namespace

void TstSceneFiles::elementsWithTooManyAttributesAreRefused_data()
{
    QTest::addColumn<QString>("sceneTag"); // the start tag of scene 2
    QTest::addColumn<bool>("accepted");
    const int bound = XmlAttributeBound::kMaxAttributesPerElement;
    // The tag has four attributes of its own. With bound - 4 extra ones an element has exactly the
    // permitted number, and with bound - 3 it has one too many.
    const QString scene = QStringLiteral("<Scene No=\"2\" name=\"x\" sz=\"3\" cvtSz=\"4\"%1>");
    QTest::newRow("as written") << scene.arg(QString()) << true;
    QTest::newRow("at the bound") << scene.arg(extraAttributes(bound - 4)) << true;
    QTest::newRow("one beyond") << scene.arg(extraAttributes(bound - 3)) << false;
    // Once 165 s of parsing: now refused before the parser sees it.
    QTest::newRow("200 000 attributes") << scene.arg(extraAttributes(200000)) << false;
    // The value holds 500 equals signs, yet the element has only four attributes. Counting signs
    // without regard to quotes would refuse it.
    QTest::newRow("'=' inside a value does not count")
        << QStringLiteral("<Scene No=\"2\" name=\"%1\" sz=\"3\" cvtSz=\"4\">")
               .arg(QString(500, QLatin1Char('=')))
        << true;
}

void TstSceneFiles::elementsWithTooManyAttributesAreRefused()
{
    QFETCH(QString, sceneTag);
    QFETCH(bool, accepted);
    QString scene = SceneFileText::scene(2, QStringLiteral("x"));
    // Swaps only the start tag, up to and including its '>'; the text, the children and the end
    // tag stay as SceneFileText wrote them.
    scene.replace(0, scene.indexOf(QLatin1Char('>')) + 1, sceneTag);
    const QString file = path(QStringLiteral("attributes.KX460"));
    const QByteArray content = SceneFileText::document(scene);
    // Rules out the size limit as the reason for a refusal, so that the number of attributes is
    // what decides.
    QVERIFY(content.size() < SceneMemory::kMaxFileSize);
    QVERIFY(SceneFileText::write(file, content));

    // The quick test for a scene file and the real load have to agree in every row.
    QCOMPARE(SceneMemory::isSceneFile(file), accepted);
    QCOMPARE(memory()->loadSceneFile(nullptr, file, false), accepted);
    QCOMPARE(m_f->ui()->warnings,
             accepted ? QStringList() : QStringList{QStringLiteral("Invalid file.")});
    QCOMPARE(memory()->isSceneEmpty(2, false), !accepted);
}

void TstSceneFiles::damagedFileIsReadAsFarAsItGoes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names"); // slots 1..21, "" for empty
    QTest::addColumn<int>("currentScene");

    using namespace SceneFileText;
    // Builds the list of 21 expected names from the filled slots alone; slot n is at index n - 1,
    // since slot 0 is not part of it.
    auto names = [](std::initializer_list<std::pair<int, const char *>> filled) {
        QStringList list;
        for (int i = 0; i < 21; ++i)
            list.append(QString());
        for (const auto &[slot, name] : filled)
            list[slot - 1] = QString::fromUtf8(name);
        return list;
    };
    const QString two = scene(2, QStringLiteral("two"));
    const QString three = scene(3, QStringLiteral("three"));
    const QString current = QStringLiteral("<CurrentScene>%1</CurrentScene>");

    // A scene with a number outside the slots is skipped and reading goes on, so "three" still
    // arrives. The 7 in these rows is the current scene set before the load, which stays when the
    // file gives no valid one.
    QTest::newRow("No 99") << document(two + scene(99, QStringLiteral("x")) + three)
                           << names({{2, "two"}, {3, "three"}}) << 7;
    QTest::newRow("No -1") << document(two + scene(-1, QStringLiteral("x")) + three)
                           << names({{2, "two"}, {3, "three"}}) << 7;
    // 4294967298 is 2^32 + 2. Cut down to 32 bits it would be 2 and land in a real slot.
    QTest::newRow("No 2^32 + 2") << document(
        scene(QStringLiteral("4294967298"), QStringLiteral("x")) + two)
                                 << names({{2, "two"}}) << 7;
    // 2147483648 is one more than the largest int. Only this scene is left out, and the one after
    // it is read.
    QTest::newRow("sz 2^31") << document(
        two + scene(4, QStringLiteral("x"), QStringLiteral("2147483648")) + three)
                             << names({{2, "two"}, {3, "three"}}) << 7;
    QTest::newRow("sz beyond the bound") << document(
        two + scene(4, QStringLiteral("x"), QString::number(SceneMemory::kMaxStateSize + 1)))
                                         << names({{2, "two"}}) << 7;
    // kMaxStateSize itself is allowed. The text has far fewer bytes, so the rest of the state is
    // filled with zeros.
    QTest::newRow("sz at the bound")
        << document(scene(4, QStringLiteral("big"), QString::number(SceneMemory::kMaxStateSize)))
        << names({{4, "big"}}) << 7;
    QTest::newRow("sz negative") << document(two
                                             + scene(4, QStringLiteral("x"), QStringLiteral("-3")))
                                 << names({{2, "two"}}) << 7;
    QTest::newRow("CurrentScene 99") << document(two, current.arg(99)) << names({{2, "two"}}) << 7;
    // Slot 21 exists but holds the current data, so it cannot be the current scene. Values from 0
    // to 20 are accepted, as the rows with 0 and 12 show.
    QTest::newRow("CurrentScene 21") << document(two, current.arg(21)) << names({{2, "two"}}) << 7;
    QTest::newRow("CurrentScene -3") << document(two, current.arg(-3)) << names({{2, "two"}}) << 7;
    QTest::newRow("CurrentScene 0") << document(two, current.arg(0)) << names({{2, "two"}}) << 0;
    QTest::newRow("CurrentScene 12") << document(two, current.arg(12)) << names({{2, "two"}}) << 12;
    {
        // The whole document says CurrentScene 3, but that element lies behind the cut, so 7
        // stays.
        const QByteArray whole =
            document(two + three + scene(5, QStringLiteral("five")), current.arg(3));
        const qsizetype third = whole.indexOf("<Scene No=\"5\"");
        const int length = int(scene(5, QStringLiteral("five")).size());
        // The cuts run from just before the third scene to one byte short of its end, where only
        // the last '>' is missing. In none of them does slot 5 get filled: a scene is stored only
        // after its end tag has been read.
        for (const int into : {0, 8, 40, 60, length - 20, length - 1}) {
            QTest::addRow("cut off %d bytes into the third scene", into)
                << whole.left(third + into) << names({{2, "two"}, {3, "three"}}) << 7;
        }
    }
    // The end tag does not match the open MuteStatus, which is an error the parser cannot get
    // past. Scene 3 is dropped although its state was complete, and scene 4 is never reached.
    QTest::newRow("mismatched tag after the first scene") << document(
        two + QStringLiteral("<Scene No=\"3\" name=\"x\" sz=\"3\">AQID<MuteStatus></Scene>")
        + scene(4, QStringLiteral("x"))) << names({{2, "two"}})
                                                          << 7;
    // The status blocks are optional; a scene with nothing but its state text is filled like any
    // other.
    QTest::newRow("Scene without children")
        << document(QStringLiteral("<Scene No=\"6\" name=\"bare\" sz=\"3\">AQID</Scene>") + two)
        << names({{2, "two"}, {6, "bare"}}) << 7;
    QTest::newRow("No 21 in SceneData") << document(scene(21, QStringLiteral("late")) + two)
                                        << names({{2, "two"}, {21, "late"}}) << 7;
}

void TstSceneFiles::damagedFileIsReadAsFarAsItGoes()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(int, currentScene);

    // Slots 1, 4 and 20 are filled before the load, so the rows also show that slots the file does
    // not mention are emptied.
    storeSampleScenes();
    memory()->setCurrentScene(7);
    const SceneEntry initial = memory()->scene(0);
    const QString file = path(QStringLiteral("damaged.KX460"));
    QVERIFY(SceneFileText::write(file, content));

    QVERIFY(memory()->loadSceneFile(nullptr, file, false));
    // Slot 0 is not part of the file and keeps its content through a load.
    QCOMPARE(memory()->scene(0), initial);
    for (int i = 1; i <= 21; ++i) {
        const QString expected = names[i - 1];
        // A slot without a scene reports "---" as its name.
        QCOMPARE(memory()->sceneName(i), expected.isEmpty() ? QStringLiteral("---") : expected);
        QCOMPARE(memory()->isSceneEmpty(i, false), expected.isEmpty());
        QCOMPARE(memory()->scene(i).index, i);
        QVERIFY(memory()->scene(i).stateSize <= SceneMemory::kMaxStateSize);
    }
    QCOMPARE(memory()->currentScene(), currentScene);
    // A slot number beyond the last gives an empty string, not the "---" of an empty slot.
    QCOMPARE(memory()->sceneName(22), QString());
}

void TstSceneFiles::settingsElementRoundTrip()
{
    storeSampleScenes();
    memory()->setCurrentScene(20);
    SetupData &setup = *m_f->setup();
    setup.setKnobMouseControl(1);
    setup.setSliderMouseControl(2);
    setup.setOutputChannel(3);
    setup.setSamplingFrequency(1);
    setup.setDigitalMode(2); // port A on S/PDIF
    // The layout follows the digital mode only when this is called; the setters alone do not
    // promise it.
    setup.updateDigitalLayout();
    QCOMPARE(setup.digitalLayout(), 2);
    QVERIFY(m_f->setFader(2, 88));
    const std::optional<SceneEntry> live = memory()->liveEntry();
    QVERIFY(live);

    const QByteArray content = settingsDocument(setup, QPoint(10, 20), QPoint(30, 40));
    // Saving also records the written values in the scene memory, so this has to come after
    // settingsDocument.
    const SettingValues &written = memory()->settingValues();
    QCOMPARE(written.viewMode, 2);
    QCOMPARE(written.outCh, 3);
    QCOMPARE(written.knob, 1);
    QCOMPARE(written.slider, 2);
    QCOMPARE(written.digitalModeValue, 2);
    QCOMPARE(written.fsIndex, 1);
    QCOMPARE(written.fxWindowPositions, QList<QPoint>{QPoint(10, 20)});
    QCOMPARE(written.reverbWindowPos, QPoint(30, 40));

    QXmlStreamReader order(content);
    QVERIFY(order.readNextStartElement());
    QStringList top;
    for (const QString &p : elementPaths(order)) {
        // Exactly one '/' means a direct child of "Dev": "Dev/View" has one, while
        // "Dev/SceneData/Scene" has two.
        if (p.count(QLatin1Char('/')) == 1)
            top.append(p);
    }
    QCOMPARE(top,
             QStringList({"Dev/SceneData", "Dev/CurrentScene", "Dev/CurrentData", "Dev/View",
                          "Dev/OrbZ", "Dev/MouseControl", "Dev/Layout", "Dev/FX0", "Dev/Names"}));
    QVERIFY(content.contains("<View mode=\"2\" outCh=\"3\"/>"));
    QVERIFY(content.contains("<OrbZ x=\"30\" y=\"40\"/>"));
    QVERIFY(content.contains("<MouseControl Knob=\"1\" Slider=\"2\"/>"));
    QVERIFY(content.contains("<Layout DigitalMode=\"2\" fs=\"1\"/>"));
    QVERIFY(content.contains("<FX0 x=\"10\" y=\"20\"/>"));

    SceneFixture other;
    SetupData &restored = *other.setup();
    QSignalSpy recalled(other.memory(), &SceneMemory::sceneRecall);
    // The signals and the refresh callback all append to one list, which makes their order
    // relative to each other visible.
    QStringList steps;
    QObject::connect(&restored, &SetupData::samplingFrequencyChanged, [&] { steps << "fs"; });
    QObject::connect(&restored, &SetupData::digitalLayoutChanged, [&] { steps << "layout"; });
    QObject::connect(&restored, &SetupData::knobMouseControlChanged, [&] { steps << "knob"; });
    QObject::connect(&restored, &SetupData::sliderMouseControlChanged, [&] { steps << "slider"; });
    QObject::connect(&restored, &SetupData::outputChannelChanged, [&] { steps << "mix"; });
    QVERIFY(restoreSettings(restored, content, [&] { steps << "scene list"; }));

    // Frequency and layout come first, the scene list next, and the controls that act on them
    // last. The exact list also shows that each step happens once.
    QCOMPARE(steps, QStringList({"fs", "layout", "scene list", "knob", "slider", "mix"}));
    for (int i = 1; i <= 20; ++i)
        QCOMPARE(other.memory()->scene(i), m_f->scenes()[i]);
    QCOMPARE(other.memory()->scene(21), *live);
    QCOMPARE(other.memory()->currentScene(), 20);
    // CurrentData is recalled into the device once, also when it comes from the settings file.
    QCOMPARE(recalled.count(), 1);
    QCOMPARE(other.fader(2), 88);
    QCOMPARE(restored.samplingFrequency(), 1);
    QCOMPARE(restored.digitalMode(), 2);
    QCOMPARE(restored.digitalLayout(), 2);
    QCOMPARE(restored.knobMouseControl(), 1);
    QCOMPARE(restored.sliderMouseControl(), 2);
    QCOMPARE(restored.outputChannel(), 3);
    const SettingValues &read = other.memory()->settingValues();
    QCOMPARE(read.viewMode, 2);
    QCOMPARE(read.reverbWindowPos, QPoint(30, 40));
    // FX0 is written only.
    QCOMPARE(read.fxWindowPositions, QList<QPoint>{QPoint(-1, -1)});
    // Neither the flag nor the file name belongs to the settings file.
    QVERIFY(!other.memory()->modified());
    QVERIFY(other.memory()->currentFileName().isEmpty());
}

void TstSceneFiles::namesXmlCannotHoldAreLeftOutOfBothFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    // Places the character between "Verse" and "2", so it is seen to vanish without taking its
    // neighbours along.
    const auto with = [](char16_t c) {
        return QStringLiteral("Verse") + QChar(c) + QStringLiteral("2");
    };
    QTest::newRow("form feed") << with(0x0C) << QStringLiteral("Verse2");
    QTest::newRow("vertical tab") << with(0x0B) << QStringLiteral("Verse2");
    QTest::newRow("NUL") << with(0x00) << QStringLiteral("Verse2");
    QTest::newRow("U+FFFE") << with(0xFFFE) << QStringLiteral("Verse2");
    QTest::newRow("U+FFFF") << with(0xFFFF) << QStringLiteral("Verse2");
    // A surrogate is valid only as half of a pair; here the next character is '2', so the half is
    // dropped alone.
    QTest::newRow("lone high surrogate") << with(0xD83D) << QStringLiteral("Verse2");
    QTest::newRow("lone low surrogate") << with(0xDE00) << QStringLiteral("Verse2");
    // Two halves in the wrong order do not form a pair, so both are dropped.
    QTest::newRow("reversed pair")
        << (QStringLiteral("a") + QChar(0xDE00) + QChar(0xD83D)) << QStringLiteral("a");
    // U+1F3B5 is held as the pair D83C DFB5. It must stay whole, and the tab is one of the few
    // control characters XML allows.
    QTest::newRow("pair and tab stay")
        << QStringLiteral("Mix\t\U0001F3B5") << QStringLiteral("Mix\t\U0001F3B5");
    // Nothing is left of the name, but the scene itself is still written, as the comparison of its
    // state shows.
    QTest::newRow("only forbidden") << QString(QChar(0x01)) << QString();
}

// Such names once made every later save fail; now both files save, hold the
// same name, and read back.
void TstSceneFiles::namesXmlCannotHoldAreLeftOutOfBothFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QVERIFY(memory()->storeScene(2, QStringLiteral("Plain")));
    // Gives scene 5 a different state from scene 2, so the comparison of states below cannot pass
    // with the wrong slot.
    QVERIFY(m_f->setFader(0, 33));
    QVERIFY(memory()->storeScene(5, name));

    const QString file = path(QStringLiteral("names.KX460"));
    QVERIFY(save(*m_f, file));
    QVERIFY(m_f->ui()->warnings.isEmpty());
    const QByteArray settings = settingsDocument(*m_f->setup(), std::nullopt, std::nullopt);

    SceneFixture fromFile;
    QVERIFY(fromFile.memory()->loadSceneFile(nullptr, file, false));
    SceneFixture fromSettings;
    QVERIFY(restoreSettings(*fromSettings.setup(), settings, {}));
    // The same three checks for both ways back: the names have to come out alike, and the state is
    // not touched by the change to the name.
    for (SceneFixture *other : {&fromFile, &fromSettings}) {
        QCOMPARE(other->memory()->sceneName(2), QStringLiteral("Plain"));
        QCOMPARE(other->memory()->sceneName(5), written);
        QCOMPARE(other->memory()->scene(5).state, memory()->scene(5).state);
    }
}

void TstSceneFiles::settingsWithoutLayoutOrCurrentData()
{
    QVERIFY(memory()->storeScene(9, QStringLiteral("kept")));
    // Values other than 0, so that the zeros expected at the end can only come from the restore.
    m_f->setup()->setDigitalMode(3);
    m_f->setup()->setSamplingFrequency(2);
    m_f->setup()->updateDigitalLayout();
    QVERIFY(m_f->setFader(0, 44));
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);

    // Several gaps in one document: no CurrentData, a View without outCh, a Knob that is no
    // number, and a Layout that is not a direct child of "Dev" and therefore must not be used.
    const QByteArray content =
        "<?xml version=\"1.0\"?><KX460SettingFile><Version>1.0.0</Version><Dev ID=\"0\">"
        "<SceneData>"
        + SceneFileText::scene(2, QStringLiteral("two")).toUtf8()
        + "</SceneData><View mode=\"5\"/><Unknown><Layout DigitalMode=\"3\"/></Unknown>"
          "<MouseControl Knob=\"x\"/></Dev></KX460SettingFile>";
    QVERIFY(restoreSettings(*m_f->setup(), content, {}));

    QCOMPARE(memory()->sceneName(2), QStringLiteral("two"));
    // Unlike loading a scene file, restoring the settings leaves slots alone that the document
    // does not mention.
    QCOMPARE(memory()->sceneName(9), QStringLiteral("kept"));
    // Without CurrentData nothing is recalled, so the fader keeps its 44.
    QCOMPARE(recalled.count(), 0);
    QCOMPARE(m_f->fader(0), 44);
    const SettingValues &values = memory()->settingValues();
    QCOMPARE(values.viewMode, 5);
    // Attributes that are absent or cannot be read give 0 and not the value from before.
    QCOMPARE(values.outCh, 0);
    QCOMPARE(values.knob, 0);
    QCOMPARE(values.digitalModeValue, 0);
    QCOMPARE(values.fsIndex, 0);
    // The missing Layout resets the setup itself too: frequency 2 and mode 3 go back to 0, and the
    // layout follows the mode.
    QCOMPARE(m_f->setup()->samplingFrequency(), 0);
    QCOMPARE(m_f->setup()->digitalMode(), 0);
    QCOMPARE(m_f->setup()->digitalLayout(), 0);
}

// Runs the tests on a QCoreApplication, so no display is needed. The include after it brings in
// the meta object code for the class, which is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TstSceneFiles)
#include "tst_scenefiles.moc"

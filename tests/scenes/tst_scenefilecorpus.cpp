// The scene elements' reader against a corpus of damaged and hostile files:
// every cut at an element boundary, bad Base64, huge and negative counts,
// slots beyond the list, foreign roots, deep nesting and seeded random damage.
// Nothing may crash, nothing may be written outside the 22 slots, every entry
// read keeps the shape the scene memory relies on, and whatever was complete
// before the damage reads exactly as written.
//
// Needs only the reader and writer, so that it also runs as an
// AddressSanitizer build of just those sources (tst_scenefilecorpus_asan).

#include "scenes/SceneEntry.h"
#include "scenes/SceneXmlReader.h"
#include "scenes/SceneXmlWriter.h"
#include "scenes/XmlAttributeBound.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

// The limit given to the reader and checked again in verifyShape. The largest sample state is
// scene 20 with 100 + 331 * 20 = 6720 bytes, so undamaged documents stay far below it.
constexpr int kMaxState = 64 * 1024;

// Draws one number per byte, so the content depends on the generator's seed and on every draw
// before it.
QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// Twenty scenes of every shape the program writes, plus numbers it only
// carries through files.
SceneList sampleScenes()
{
    // The fixed seed makes every call return the same bytes, which lets the tests compare against
    // a fresh call instead of passing the list around. Adding or reordering a draw changes the
    // content of every later scene.
    QRandomGenerator random(460);
    SceneList scenes;
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        scenes[i] = SceneEntry::empty(i);
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        if (i == 6 || i == 13)
            continue; // empty slots are not written
        SceneEntry &e = scenes[i];
        // Scene 3 carries markup characters, both quotes, a tab and non-ASCII text. The name is an
        // XML attribute, where a parser turns a raw tab into a space, so it only survives if
        // written as a character reference.
        e.name = i == 3 ? QStringLiteral("<&\"'>\t日本") : QStringLiteral("Scene %1").arg(i);
        // Scene 9 has the smallest state that isn't empty. Scene 5 gets 100 + 331 * 5 = 1755
        // bytes, which are 1755 / 3 * 4 = 2340 characters of Base64; the rows in hostileEdits_data
        // search for exactly these two numbers.
        e.state = randomBytes(random, i == 9 ? 1 : 100 + 331 * i);
        e.stateSize = int(e.state.size());
        if (i % 4 == 0) {
            e.io = i;
            e.chStripPatch = 0;
            e.extFx = -7;
        }
        // The differing divisors mix the optional parts: scene 5 has mutes but no effects, scene 9
        // effects but no mutes, and scene 15 neither.
        if (i % 3 != 0) {
            e.mutes = randomBytes(random, SceneEntry::kMuteBytes);
            e.muteChannels = 30;
            e.muteMixes = 4;
        }
        if (i % 5 != 0) {
            e.fxInsPoints = randomBytes(random, 28);
            e.fxInsPointCount = 28;
            e.fxTypes = randomBytes(random, 28);
            e.fxTypeCount = 28;
        }
    }
    return scenes;
}

// Has a seed of its own, so changes to sampleScenes leave these bytes alone.
SceneEntry sampleCurrent()
{
    QRandomGenerator random(21);
    SceneEntry e;
    e.index = SceneEntry::kCurrentData;
    e.name = QStringLiteral("Current Scene");
    e.state = randomBytes(random, 6556);
    e.stateSize = int(e.state.size());
    e.io = e.chStripPatch = e.extFx = 0;
    e.mutes = randomBytes(random, 120);
    e.muteChannels = 30;
    e.muteMixes = 4;
    e.fxInsPoints = randomBytes(random, 28);
    e.fxInsPointCount = 28;
    e.fxTypes = randomBytes(random, 28);
    e.fxTypeCount = 28;
    return e;
}

// The 12 written here as the current scene is the number that the reading tests expect back.
QByteArray sampleDocument()
{
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    SceneXmlWriter(writer).writeSceneFile(sampleScenes(), 12, sampleCurrent());
    return content;
}

// A list whose slots are all marked, to see which ones the reader replaced.
std::unique_ptr<SceneList> markedList()
{
    auto list = std::make_unique<SceneList>();
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        (*list)[i] = SceneEntry::empty(i);
        (*list)[i].name = QStringLiteral("untouched");
    }
    return list;
}

// Compares the whole entry, not just the name, so a slot in which the reader changed a single
// compared field counts as replaced.
bool isUntouched(const SceneEntry &e, int slot)
{
    SceneEntry marked = SceneEntry::empty(slot);
    marked.name = QStringLiteral("untouched");
    return e == marked;
}

// The shape every entry the reader hands out must have.
void verifyShape(const SceneEntry &e)
{
    // QVERIFY and QCOMPARE return only from the function they stand in. After a failure here the
    // caller carries on unless it asks QTest::currentTestFailed().
    QVERIFY(e.stateSize >= 0);
    QVERIFY(e.stateSize <= kMaxState);
    QCOMPARE(e.state.size(), qsizetype(e.stateSize));
    if (e.mutes.isEmpty()) {
        QCOMPARE(e.muteChannels, 0);
        QCOMPARE(e.muteMixes, 0);
    } else {
        QCOMPARE(e.mutes.size(), qsizetype(SceneEntry::kMuteBytes));
        // Multiplied in 64 bits because damaged counts may be huge: 2147483647 * 2147483647
        // overflows an int but fits a qint64.
        QCOMPARE(qint64(e.muteChannels) * e.muteMixes, qint64(SceneEntry::kMuteBytes));
    }
    QCOMPARE(e.fxInsPoints.size(), qsizetype(e.fxInsPointCount));
    QVERIFY(e.fxInsPointCount == 0 || e.fxInsPointCount == 28);
    QCOMPARE(e.fxTypes.size(), qsizetype(e.fxTypeCount));
    QVERIFY(e.fxTypeCount == 0 || e.fxTypeCount == 28);
}

struct ReadResult {
    std::unique_ptr<SceneList> scenes;
    SceneXmlReader::Extras extras;
};

// Starts from a marked list on each call, so nothing carries over from one document to the next.
// With importing set, the current scene's data and number are expected to stay unset in extras.
ReadResult readDocument(const QByteArray &content, bool importing = false)
{
    ReadResult result{markedList(), {}};
    QXmlStreamReader reader(content);
    result.extras = SceneXmlReader(reader, kMaxState).readSceneFile(*result.scenes, importing);
    return result;
}

// Every slot is untouched or holds exactly what was written there, and the
// entries that were read are shaped as they must be.
void verifyReadAsWritten(const ReadResult &result)
{
    // Built once, as this function runs again for each cut.
    static const SceneList written = sampleScenes();
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        const SceneEntry &e = (*result.scenes)[i];
        if (isUntouched(e, i))
            continue;
        // A half-read entry fails here: it is no longer untouched, but doesn't equal the written
        // one either.
        QCOMPARE(e, written[i]);
    }
    if (result.extras.currentData)
        QCOMPARE(*result.extras.currentData, sampleCurrent());
    if (result.extras.currentScene)
        QCOMPARE(*result.extras.currentScene, 12);
}

void verifyShapes(const ReadResult &result)
{
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        // An entry must name the slot it lies in; one stored under a wrong number would show up
        // here even if its content were well formed.
        QCOMPARE((*result.scenes)[i].index, i);
        verifyShape((*result.scenes)[i]);
        if (QTest::currentTestFailed())
            return;
    }
    if (result.extras.currentData) {
        QCOMPARE(result.extras.currentData->index, SceneEntry::kCurrentData);
        verifyShape(*result.extras.currentData);
    }
}

} // namespace

class TstSceneFileCorpus : public QObject
{
    Q_OBJECT

private slots:
    void writtenEntriesReadBackByteForByte();
    void importSkipsTheCurrentElements();
    void cutAtEveryElementBoundary();
    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once per row.
    void hostileEdits_data();
    void hostileEdits();
    void seededRandomDamage();
    void attributeCount_data();
    void attributeCount();
};

void TstSceneFileCorpus::writtenEntriesReadBackByteForByte()
{
    const ReadResult result = readDocument(sampleDocument());
    const SceneList written = sampleScenes();
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        // Scenes 6 and 13 were left empty and not written, so their slots must still carry the
        // mark.
        if (written[i].isEmpty())
            QVERIFY(isUntouched((*result.scenes)[i], i));
        else
            QCOMPARE((*result.scenes)[i], written[i]);
    }
    QVERIFY(isUntouched((*result.scenes)[0], 0));
    QVERIFY(isUntouched((*result.scenes)[21], 21));
    QVERIFY(result.extras.currentData);
    QCOMPARE(*result.extras.currentData, sampleCurrent());
    QCOMPARE(result.extras.currentScene, std::optional<int>(12));
}

void TstSceneFileCorpus::importSkipsTheCurrentElements()
{
    const ReadResult result = readDocument(sampleDocument(), true);
    QVERIFY(!result.extras.currentData);
    QVERIFY(!result.extras.currentScene);
    // Shows that the scenes themselves are still read when importing, up to the last one.
    QCOMPARE((*result.scenes)[20], sampleScenes()[20]);
}

void TstSceneFileCorpus::cutAtEveryElementBoundary()
{
    const QByteArray content = sampleDocument();
    QList<qsizetype> cuts;
    for (qsizetype i = 0; i < content.size(); ++i) {
        // Cuts fall just before each '<' and just after each '>'; "<a>" gives 0 and 3. They come
        // out in ascending order, which the comparison of counts below depends on.
        if (content[i] == '<')
            cuts.append(i);
        else if (content[i] == '>')
            cuts.append(i + 1);
    }
    // Guards against a document so short that the loop below would prove little.
    QVERIFY(cuts.size() > 100);

    int lastCount = 0;
    for (const qsizetype cut : cuts) {
        const ReadResult result = readDocument(content.left(cut));
        verifyShapes(result);
        verifyReadAsWritten(result);
        if (QTest::currentTestFailed()) {
            qWarning("cut at %lld", qint64(cut));
            return;
        }
        // A longer prefix never reads fewer scenes.
        int count = 0;
        for (int i = 0; i < SceneEntry::kSlots; ++i)
            count += isUntouched((*result.scenes)[i], i) ? 0 : 1;
        QVERIFY(count >= lastCount);
        lastCount = count;
    }
    // The last cut follows the final '>', so everything is complete: twenty scenes less the empty
    // 6 and 13.
    QCOMPARE(lastCount, 18);
}

void TstSceneFileCorpus::hostileEdits_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // Whether slot 5 is expected to be replaced at all. True doesn't promise the original content;
    // of scene 5 itself only the shape is checked.
    QTest::addColumn<bool>("scene5Read");

    QTest::newRow("bad Base64 in a state")
        << QByteArray("sz=\"1755\" cvtSz=\"2340\">")
        << QByteArray("sz=\"1755\" cvtSz=\"2340\">!!*~%%$") << true;
    // XML 1.0 forbids this character, so parsing fails inside scene 5 and the unfinished entry
    // must not reach its slot.
    QTest::newRow("control character in a state")
        << QByteArray("sz=\"1755\" cvtSz=\"2340\">")
        << QByteArray("sz=\"1755\" cvtSz=\"2340\">\x01") << false;
    // One more than the largest int; the next row is one more than the largest 64-bit signed
    // number.
    QTest::newRow("sz 2^31") << QByteArray("sz=\"1755\"") << QByteArray("sz=\"2147483648\"")
                             << false;
    QTest::newRow("sz 2^63") << QByteArray("sz=\"1755\"")
                             << QByteArray("sz=\"9223372036854775808\"") << false;
    QTest::newRow("sz -1") << QByteArray("sz=\"1755\"") << QByteArray("sz=\"-1\"") << false;
    QTest::newRow("No 99") << QByteArray("No=\"5\"") << QByteArray("No=\"99\"") << false;
    QTest::newRow("No -2147483648")
        << QByteArray("No=\"5\"") << QByteArray("No=\"-2147483648\"") << false;
    // Cut down to 32 bits, 4294967301 becomes 5, so a careless conversion would fill slot 5 and
    // fail this row.
    QTest::newRow("No 2^32 + 5") << QByteArray("No=\"5\"") << QByteArray("No=\"4294967301\"")
                                 << false;
    QTest::newRow("wrong root") << QByteArray("KX460File>") << QByteArray("KX460Fyle>") << false;
    QTest::newRow("huge mute counts")
        << QByteArray("<MuteStatus ChSz=\"30\" OutChSz=\"4\">")
        << QByteArray("<MuteStatus ChSz=\"2147483647\" OutChSz=\"2147483647\">") << true;
    // The product is -30 * -4 = 120, the same as for the genuine counts, so it can't tell the two
    // apart.
    QTest::newRow("negative mute counts")
        << QByteArray("<MuteStatus ChSz=\"30\" OutChSz=\"4\">")
        << QByteArray("<MuteStatus ChSz=\"-30\" OutChSz=\"-4\">") << true;
    // Scene 5 has no effects and scene 6 isn't written, so this edit and the next one land in
    // scene 7.
    QTest::newRow("huge effect count")
        << QByteArray("<FxInsPosStatus ChSz=\"28\">")
        << QByteArray("<FxInsPosStatus ChSz=\"2147483647\">") << true;
    QTest::newRow("number beyond 64 bits")
        << QByteArray("<FxInsPosStatus ChSz=\"28\">")
        << QByteArray("<FxInsPosStatus ChSz=\"99999999999999999999999\">") << true;
    // All of this is well-formed XML, but the state's text no longer comes as one plain run of
    // characters.
    QTest::newRow("entities in a state")
        << QByteArray("sz=\"1755\" cvtSz=\"2340\">")
        << QByteArray("sz=\"1755\" cvtSz=\"2340\">&#65;&amp;&lt;<!-- c --><![CDATA[QUJD]]>")
        << true;
    QTest::newRow("undeclared entity") << QByteArray("sz=\"1755\" cvtSz=\"2340\">")
                                       << QByteArray("sz=\"1755\" cvtSz=\"2340\">&bogus;") << false;
    // The nesting is closed properly, so scene 5 must still be read. A reader that recursed once
    // per level would need 20000 stack frames.
    QTest::newRow("deep nesting inside a scene")
        << QByteArray("<MuteStatus ChSz=\"30\" OutChSz=\"4\">")
        << QByteArray("<Deep>").repeated(20000) + QByteArray("</Deep>").repeated(20000)
            + "<MuteStatus ChSz=\"30\" OutChSz=\"4\">"
        << true;
    QTest::newRow("children of MuteStatus")
        << QByteArray("<MuteStatus ChSz=\"30\" OutChSz=\"4\">")
        << QByteArray("<MuteStatus ChSz=\"30\" OutChSz=\"4\"><x><y/></x>") << true;
    // The explicit length of 16 keeps the bytes after the NUL; without it the array would end
    // there.
    QTest::newRow("NUL character")
        << QByteArray("name=\"Scene 5\"") << QByteArray("name=\"Scene \0 5\"", 16) << false;
}

void TstSceneFileCorpus::hostileEdits()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, scene5Read);

    QByteArray content = sampleDocument();
    // The edit goes into scene 5 (or the first place the text occurs).
    qsizetype at = content.indexOf("<Scene No=\"5\"");
    QVERIFY(at >= 0);
    // Starting at scene 5 matters because texts such as the MuteStatus tag also occur in earlier
    // scenes. The root's name stands before all scenes and is searched from the start.
    qsizetype pos = content.indexOf(from, from.startsWith("KX460") ? 0 : at);
    // Fails if the writer's format changes, rather than letting a row run on an undamaged
    // document.
    QVERIFY(pos >= 0);
    content.replace(pos, from.size(), to);

    const ReadResult result = readDocument(content);
    verifyShapes(result);
    QCOMPARE(!isUntouched((*result.scenes)[5], 5), scene5Read);
    // The scenes written before the damage read exactly as written.
    if (!from.startsWith("KX460")) {
        // With a foreign root no scene is read, so there is nothing to compare in that row.
        for (int i = 1; i < 5; ++i)
            QCOMPARE((*result.scenes)[i], sampleScenes()[i]);
    }
}

void TstSceneFileCorpus::seededRandomDamage()
{
    const QByteArray content = sampleDocument();
    QRandomGenerator random(0x4b58);
    for (int round = 0; round < 1500; ++round) {
        QByteArray damaged = content;
        const int edits = 1 + random.bounded(4);
        for (int e = 0; e < edits; ++e) {
            const qsizetype pos = random.bounded(int(damaged.size()));
            switch (random.bounded(4)) {
            case 0:
                damaged[pos] = char(random.bounded(256));
                break;
            case 1:
                damaged.remove(pos, random.bounded(64));
                break;
            case 2:
                // Copies up to 199 bytes from elsewhere in the document, which can duplicate whole
                // tags or attributes.
                damaged.insert(
                    pos, damaged.mid(random.bounded(int(damaged.size())), random.bounded(200)));
                break;
            default:
                damaged.truncate(pos);
                break;
            }
            // The next edit draws a position below the size, which needs at least one byte. The
            // empty document is still read.
            if (damaged.isEmpty())
                break;
        }
        const ReadResult result = readDocument(damaged);
        // Only shapes are checked: a changed Base64 character can give a well-formed entry with
        // other content, which verifyReadAsWritten would reject.
        verifyShapes(result);
        if (QTest::currentTestFailed()) {
            // As the seed is fixed, the round number is enough to reproduce the same damage.
            qWarning("round %d", round);
            return;
        }
    }
}

void TstSceneFileCorpus::attributeCount_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("largest");
    // The largest count on any one element the writer produces; it changes when the writer adds
    // attributes to that element.
    QTest::newRow("written file") << sampleDocument() << 7;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("largest of several")
        << QByteArray("<a x='1'><b p=\"1\" q=\"2\" r='3'/></a>") << 3;
    // Signs inside a quoted value neither count as attributes nor end the tag, so only x and y
    // remain.
    QTest::newRow("quoted '=' and '>'") << QByteArray("<a x=\"=>=\" y='>=='/>") << 2;
    QTest::newRow("comment") << QByteArray("<a><!-- b=1 c=2 <d e='3'> --></a>") << 0;
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[<b c='1' d='2'>]]></a>") << 0;
    QTest::newRow("declaration and instruction") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE r [<!ATTLIST r a CDATA 'x=y'>]><r/>")
                                                 << 0;
    QTest::newRow("end tags") << QByteArray("<a></a x=1 y=2>") << 0;
    // An attribute counts from its '=' on, even without a value, so b, c and d make 3.
    QTest::newRow("cut inside a tag") << QByteArray("<a b='1' c='2' d=") << 3;
    // The quote after c never closes, so the later '=' signs belong to its value and the count
    // stays at 2.
    QTest::newRow("cut inside a value") << QByteArray("<a b='1' c='2=3=4") << 2;
}

void TstSceneFileCorpus::attributeCount()
{
    QFETCH(QByteArray, document);
    QFETCH(int, largest);
    QCOMPARE(XmlAttributeBound::largestAttributeCount(document), qsizetype(largest));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstSceneFileCorpus)
#include "tst_scenefilecorpus.moc"

// The user's channel and mix names: the rules a name must pass, the names
// book, the "Names" element of scene and settings files (round trip, hostile
// content, files written before names), and the scene memory storing them
// with a scene and bringing them back on recall.

#include "SceneFileText.h"
#include "SceneFixture.h"
#include "mixer/ChannelNames.h"
#include "mixer/NameBook.h"
#include "mixer/NamePalette.h"
#include "mixer/NameRules.h"
#include "scenes/DevSettings.h"
#include "scenes/NameXml.h"
#include "scenes/SceneXmlReader.h"
#include "scenes/SettingsDocument.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Makes NameBook known to Qt's meta-type system, which the NameBook columns of the data tables and
// QFETCH need. The macro has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(NameBook)

namespace {

// Builds a book from (key, name, colour) triples. A colour of -1 means that no colour was chosen,
// and an empty name leaves the device's own name in place, so {key, "", 2} is a label with only a
// colour.
NameBook bookOf(std::initializer_list<std::tuple<int, QString, int>> labels)
{
    NameBook book;
    for (const auto &[key, name, colour] : labels)
        book.setLabel(key, {name, colour});
    return book;
}

// Writes the element as the root of a small document of its own, so that readNames can parse it
// back. With recall left at nullopt the element says nothing about the recall option, and reading
// it gives nullopt again.
QByteArray namesElement(const NameBook &book, std::optional<bool> recall = std::nullopt)
{
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    writer.writeStartDocument();
    NameXml::write(writer, book, recall);
    writer.writeEndDocument();
    return content;
}

// Moves to the root element before handing over, because NameXml::read starts from a reader that
// already stands on "Names". The result is empty both when there is no root element and when
// NameXml::read gives up on the content.
std::optional<NameXml::Read> readNames(const QByteArray &content)
{
    QXmlStreamReader reader(content);
    if (!reader.readNextStartElement())
        return std::nullopt;
    return NameXml::read(reader);
}

// Every "Names" element with its content taken out of a document.
QByteArray withoutNames(QByteArray content)
{
    // The self-closing form comes first in the pattern: otherwise "<Names/>" would pass as an
    // opening tag and the match would run on to the next "</Names>", taking scenes with it. The
    // lazy ".*?" stops at the nearest closing tag, and the dot has to match line breaks because
    // the element can span lines.
    static const QRegularExpression names(QStringLiteral("<Names[^>]*/>|<Names[^>]*>.*?</Names>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(content).remove(names).toUtf8();
}

// Reads a scene file into a fresh list. With names false the reader passes over the "Names"
// elements, which stands in for a reader that does not know them.
SceneList readSceneFile(const QByteArray &content, bool names)
{
    SceneList list;
    // Every slot starts as the empty entry of its own number, so slots the file does not mention
    // compare equal between two readings.
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        list[i] = SceneEntry::empty(i);
    QXmlStreamReader reader(content);
    SceneXmlReader sceneReader(reader, SceneMemory::kMaxStateSize);
    sceneReader.setReadNames(names);
    // The current data comes back apart from the list. Putting it in its own slot lets the callers
    // compare it in the same loop as the scenes.
    const SceneXmlReader::Extras extras = sceneReader.readSceneFile(list, false);
    if (extras.currentData)
        list[SceneEntry::kCurrentData] = *extras.currentData;
    return list;
}

// Gives the settings file of a setup as bytes, without touching the disk. SettingsDocument writes
// the surrounding document and calls back for the device part, which DevSettings fills in.
QByteArray settingsDocument(SetupData &setup)
{
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    SettingsDocument::write(writer, [&](QXmlStreamWriter &dev) {
        DevSettings::save(setup, dev, std::nullopt, std::nullopt);
    });
    return content;
}

// The counterpart of settingsDocument. seekDev has to run first, since restore carries on from
// where it leaves the reader. False means only that the device part was not found; what restore
// made of the content is left for the caller to check on the setup.
bool restoreSettings(SetupData &setup, const QByteArray &content)
{
    QXmlStreamReader reader(content);
    if (!SettingsDocument::seekDev(reader))
        return false;
    DevSettings::restore(setup, reader, [] {});
    return true;
}

// Keys into the book, shared by the tests below. keyOfMix counts from 0, so index 1 is the mix the
// device calls "MIX 2".
const int kAnlg1 = 0;
const int kAnlg2 = 1;
const int kMix2 = NameBook::keyOfMix(1);

} // namespace

// Runs from the single rule up to whole files: first the rules and the book in memory, then the
// "Names" element alone, then scene and settings files through a SceneFixture. A slot ending in
// _data fills the table for the slot of the same name, which runs once for each row. The tests
// build their own books and fixtures, so none depends on what another left behind.
class TstChannelNames : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void bookNamesAndKeys();
    void editsAreCheckedAndAnnounced();

    void namesElementRoundTrip_data();
    void namesElementRoundTrip();
    void hostileNamesElement_data();
    void hostileNamesElement();

    void fileWithNamesReadAsBeforeNames();
    void fileWithoutNamesReadByTheNewReader();

    void sceneRecallBringsBackItsNames();
    void sceneFileKeepsNamesOfEveryScene();
    void settingsFileKeepsNamesAndTheOption();
};

void TstChannelNames::rules_data()
{
    // "kept" is the name after normalising. It is compared only for accepted names, so the refused
    // rows leave it empty.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("kept");

    QTest::newRow("plain") << "Kick" << true << "Kick";
    QTest::newRow("empty gives the device's name") << "" << true << "";
    QTest::newRow("surrounding spaces") << "  Snare " << true << "Snare";
    QTest::newRow("twelve") << "ABCDEFGHIJKL" << true << "ABCDEFGHIJKL";
    // Sixteen characters as typed, but twelve once the spaces around them are gone: the limit
    // applies to the trimmed name.
    QTest::newRow("twelve inside spaces") << "  ABCDEFGHIJKL  " << true << "ABCDEFGHIJKL";
    QTest::newRow("thirteen") << "ABCDEFGHIJKLM" << false << "";
    QTest::newRow("only spaces") << "   " << false << "";
    QTest::newRow("tab") << "Kick\tIn" << false << "";
    QTest::newRow("line break") << "Kick\nIn" << false << "";
    // A tab counts as white space, so trimming alone would turn this into the accepted empty name.
    // It must still be refused.
    QTest::newRow("only a tab") << "\t" << false << "";
    QTest::newRow("escape") << QStringLiteral("Kick\x1b") << false << "";
    QTest::newRow("delete") << QStringLiteral("Kick\x7f") << false << "";
    QTest::newRow("direction mark") << QStringLiteral("Kick\u200e") << false << "";
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << false << "";
    QTest::newRow("Japanese") << QStringLiteral("キック") << true << QStringLiteral("キック");
}

void TstChannelNames::rules()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, kept);

    // The two ways of asking must agree: a name is acceptable exactly when problem() has no reason
    // to give.
    QCOMPARE(NameRules::isAcceptable(name), accepted);
    QCOMPARE(NameRules::problem(name).isEmpty(), accepted);
    if (accepted)
        QCOMPARE(NameRules::normalised(name), kept);
}

void TstChannelNames::bookNamesAndKeys()
{
    // Two labelled channels with different names, plus two that share "Twin" to test the search by
    // name.
    NameBook book = bookOf({{kAnlg1, "Kick", 3},
                            {kMix2, "Drummer", -1},
                            {kAnlg2, "Twin", -1},
                            {NameBook::keyOfChannel(27), "Twin", -1}});
    // displayName is the user's name alone, while readerName adds the device's name in brackets.
    // Channel 9 has no label, so both fall back to the plain device name, with nothing in
    // brackets.
    QCOMPARE(book.displayName(kAnlg1), QStringLiteral("Kick"));
    QCOMPARE(book.readerName(kAnlg1), QStringLiteral("Kick (ANLG 1)"));
    QCOMPARE(book.displayName(NameBook::keyOfChannel(9)), QStringLiteral("ADAT A2"));
    QCOMPARE(book.readerName(NameBook::keyOfChannel(9)), QStringLiteral("ADAT A2"));
    QCOMPARE(book.readerName(kMix2), QStringLiteral("Drummer (MIX 2)"));
    QCOMPARE(book.keyOfName(QStringLiteral("Kick")), kAnlg1);
    QCOMPARE(book.keyOfName(QStringLiteral("Drummer")), kMix2);
    // A name two channels share names neither; an empty name none.
    QCOMPARE(book.keyOfName(QStringLiteral("Twin")), -1);
    QCOMPARE(book.keyOfName(QString()), -1);

    // Both DAW channels are the one DAW return; the master has no name.
    QCOMPARE(NameBook::keyOfChannel(28), NameBook::kDawKey);
    QCOMPARE(NameBook::keyOfChannel(29), NameBook::kDawKey);
    QCOMPARE(NameBook::keyOfChannel(30), -1);
    QCOMPARE(NameBook::keyOfMix(4), -1);
    QCOMPARE(NameBook::deviceName(NameBook::kDawKey), QStringLiteral("DAW"));
    QCOMPARE(NameBook::addressKey(NameBook::keyOfChannel(25)), QStringLiteral("SPDIFA2"));
    QSet<QString> addressKeys;
    // Each key must survive the way to its address and back, and the addresses must all differ,
    // since files refer to channels by them.
    for (int key = 0; key < NameBook::kKeyCount; ++key) {
        QCOMPARE(NameBook::keyOfAddress(NameBook::addressKey(key)), key);
        addressKeys.insert(NameBook::addressKey(key));
    }
    QCOMPARE(addressKeys.size(), NameBook::kKeyCount);
    // Addresses are written without the space of the device name: "ANLG1" is one, "ANLG 1" is not.
    QCOMPARE(NameBook::keyOfAddress(QStringLiteral("ANLG 1")), -1);

    // kKeyCount is one past the last key. Setting a label there must do nothing, and reading it
    // must give the default label instead of reaching outside the book.
    book.setLabel(NameBook::kKeyCount, {QStringLiteral("Nowhere"), 1});
    QCOMPARE(book.label(NameBook::kKeyCount), NameBook::Label());
    QVERIFY(!book.isBlank());
    QVERIFY(NameBook().isBlank());
}

void TstChannelNames::editsAreCheckedAndAnnounced()
{
    ChannelNames names;
    // The spy keeps adding up, so each step below takes or clears its signals before the next one
    // counts from zero.
    QSignalSpy changed(&names, &ChannelNames::changed);

    // rename returns the reason for a refusal, so an empty string means success. The name is
    // stored trimmed, and the signal carries the key that changed.
    QVERIFY(names.rename(kAnlg1, QStringLiteral(" Kick ")).isEmpty());
    QCOMPARE(names.book().name(kAnlg1), QStringLiteral("Kick"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), kAnlg1);

    // Refused: nothing changes, nothing is announced, the reason is given.
    QCOMPARE(names.rename(kAnlg1, QStringLiteral("   ")),
             QStringLiteral("A name cannot be only spaces."));
    QCOMPARE(names.rename(kAnlg1, QStringLiteral("ABCDEFGHIJKLM")),
             QStringLiteral("A name has at most 12 characters."));
    QCOMPARE(names.rename(kAnlg1, QStringLiteral("A\tB")),
             QStringLiteral("A name cannot contain control characters."));
    QCOMPARE(names.book().name(kAnlg1), QStringLiteral("Kick"));
    QCOMPARE(changed.count(), 0);

    // Only the first call changes anything. kCount is one past the last colour and -2 lies below
    // the -1 that stands for no colour, so the colour stays 5 and a single signal is counted.
    names.setColour(kAnlg1, 5);
    names.setColour(kAnlg1, NamePalette::kCount); // outside the palette: ignored
    names.setColour(kAnlg1, -2);
    QCOMPARE(names.book().colour(kAnlg1), 5);
    QCOMPARE(changed.count(), 1);
    changed.clear();

    names.resetName(kAnlg1);
    QCOMPARE(names.book().displayName(kAnlg1), QStringLiteral("ANLG 1"));
    QCOMPARE(names.book().colour(kAnlg1), 5); // the colour stays
    names.resetName(kAnlg1);                  // no change, no signal
    QCOMPARE(changed.count(), 1);

    changed.clear();
    // Replacing the whole book is announced once, with kAllKeys instead of one signal per key, so
    // listeners must be ready for that value as well as for a single key.
    names.setBook(bookOf({{kMix2, "Drummer", 0}}));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).toInt(), int(ChannelNames::kAllKeys));
}

void TstChannelNames::namesElementRoundTrip_data()
{
    QTest::addColumn<NameBook>("book");
    QTest::addColumn<std::optional<bool>>("recall");

    QTest::newRow("blank") << NameBook() << std::optional<bool>();
    QTest::newRow("one name") << bookOf({{kAnlg1, "Kick", -1}}) << std::optional<bool>(true);
    QTest::newRow("colour only") << bookOf({{kAnlg2, "", 11}}) << std::optional<bool>(false);
    QTest::newRow("markup and quotes")
        << bookOf({{kAnlg1, "<K & \"S\">", 0}, {kMix2, "a'b", 4}}) << std::optional<bool>();
    QTest::newRow("Japanese") << bookOf({{NameBook::kDawKey, "ボーカル", 2}})
                              << std::optional<bool>();
    NameBook full;
    // Fills the book completely. The remainder keeps each colour inside the palette, because a
    // colour outside it would be dropped on reading and the books would differ.
    for (int key = 0; key < NameBook::kKeyCount; ++key)
        full.setLabel(key,
                      {QStringLiteral("Name%1long").arg(key, 2, 10, QLatin1Char('0')),
                       key % NamePalette::kCount});
    QTest::newRow("every key, twelve characters") << full << std::optional<bool>(true);
}

void TstChannelNames::namesElementRoundTrip()
{
    QFETCH(NameBook, book);
    QFETCH(std::optional<bool>, recall);

    // An equal book is not enough: the recall option must come back as on, off or not given, just
    // as it went in.
    const std::optional<NameXml::Read> read = readNames(namesElement(book, recall));
    QVERIFY(read);
    QVERIFY(read->book == book);
    QCOMPARE(read->recallWithScenes, recall);
}

void TstChannelNames::hostileNamesElement_data()
{
    // "complete" tells whether reading gives a result at all. "expected" is compared only when it
    // does, so for the false rows it is just a filler.
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<NameBook>("expected");

    const auto label = [](const QString &attributes) {
        return QStringLiteral("<Names><Label %1/></Names>").arg(attributes);
    };
    QTest::newRow("unknown channel") << label("of=\"ANLG9\" name=\"Kick\"") << true << NameBook();
    QTest::newRow("device name with a space")
        << label("of=\"ANLG 1\" name=\"Kick\"") << true << NameBook();
    QTest::newRow("no channel") << label("name=\"Kick\"") << true << NameBook();
    // XML allows a tab written as a character reference, so the element reads to its end. Only the
    // name is refused, and the colour beside it is kept.
    QTest::newRow("tab in the name") << label("of=\"ANLG1\" name=\"Ki&#9;ck\" colour=\"2\"") << true
                                     << bookOf({{kAnlg1, "", 2}});
    // XML 1.0 forbids this character even as a reference. The parser itself reports an error, and
    // the whole element is given up instead of one label.
    QTest::newRow("escape in the name")
        << label("of=\"ANLG1\" name=\"Ki&#27;ck\"") << false << NameBook();
    QTest::newRow("only spaces") << label("of=\"ANLG1\" name=\"    \"") << true << NameBook();
    QTest::newRow("too long") << label("of=\"ANLG1\" name=\"ABCDEFGHIJKLMNOP\"") << true
                              << NameBook();
    // The palette ends at 11, so 12 is dropped while the name stays. A bad colour does not cost
    // the label its name, just as a bad name does not cost it its colour.
    QTest::newRow("colour beyond the palette") << label("of=\"ANLG1\" name=\"Kick\" colour=\"12\"")
                                               << true << bookOf({{kAnlg1, "Kick", -1}});
    QTest::newRow("negative colour") << label("of=\"MIX2\" colour=\"-7\"") << true << NameBook();
    QTest::newRow("colour not a number") << label("of=\"MIX2\" name=\"Drummer\" colour=\"red\"")
                                         << true << bookOf({{kMix2, "Drummer", -1}});
    // Too large for an int, so the conversion fails and the label is left with nothing to keep.
    QTest::newRow("huge colour") << label("of=\"MIX2\" colour=\"99999999999999999999\"") << true
                                 << NameBook();
    QTest::newRow("last label of a channel wins")
        << "<Names><Label of=\"ANLG1\" name=\"A\"/><Label of=\"ANLG1\" name=\"B\"/></Names>" << true
        << bookOf({{kAnlg1, "B", -1}});
    // Only labels directly under "Names" count. The one inside "Other" and the one inside another
    // label are passed over, and the reader must still find its place again for "Bass".
    QTest::newRow("other children and nesting skipped")
        << "<Names><Other><Label of=\"ANLG1\" name=\"Deep\"/></Other>text"
           "<Label of=\"ANLG2\" name=\"Bass\"><Label of=\"MIX1\" name=\"In\"/></Label></Names>"
        << true << bookOf({{kAnlg2, "Bass", -1}});
    // The label itself is whole, but the element never closes. The result is nothing at all, not a
    // book with the labels read so far.
    QTest::newRow("cut off") << "<Names><Label of=\"ANLG1\" name=\"Kick\"/>" << false << NameBook();
    QTest::newRow("malformed") << "<Names><Label of=\"ANLG1\" name=\"Kick\"></Names>" << false
                               << NameBook();
}

void TstChannelNames::hostileNamesElement()
{
    QFETCH(QString, element);
    QFETCH(bool, complete);
    QFETCH(NameBook, expected);

    const std::optional<NameXml::Read> read = readNames(element.toUtf8());
    QCOMPARE(bool(read), complete);
    if (read)
        QVERIFY(read->book == expected);
}

// A file written with names, read the way a reader without names reads it
// ("Names" skipped like any element it does not know): every scene, the
// current data and what follows them come out exactly as from the same file
// without its "Names" elements.
void TstChannelNames::fileWithNamesReadAsBeforeNames()
{
    SceneFixture f;
    QVERIFY(f.memory());
    ChannelNames *names = f.setup()->channelNames();
    names->rename(kAnlg1, QStringLiteral("Kick"));
    names->setColour(kAnlg1, 3);
    QVERIFY(f.setFader(0, 40));
    QVERIFY(f.memory()->storeScene(1, QStringLiteral("Verse")));
    // Named after scene 1 was stored, so scene 1 holds only "Kick" while scene 5 and the current
    // data hold both names. The checks at the end rely on this difference.
    names->rename(kMix2, QStringLiteral("Drummer"));
    QVERIFY(f.setFader(1, 70));
    QVERIFY(f.memory()->storeScene(5, QStringLiteral("Chorus")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("named.KX460"));
    // saveSceneFile gets an empty path below, so the file to write comes from this prepared
    // answer.
    f.ui()->saveAnswers = {file};
    QVERIFY(f.memory()->saveSceneFile(nullptr, QString()));
    const QByteArray content = SceneFileText::read(file);
    QVERIFY(content.contains("<Label of=\"ANLG1\" name=\"Kick\" colour=\"3\"/>"));
    QCOMPARE(content.count("<Names>"), 3); // two scenes and the current data
    const QByteArray stripped = withoutNames(content);
    // Makes sure the comparison file really is free of names. If something were left in it, the
    // comparisons below would prove little.
    QVERIFY(!stripped.contains("Names"));

    // Three readings of the same scenes: the stripped file as the measure, the full file with its
    // names skipped, and the full file with its names read.
    const SceneList before = readSceneFile(stripped, false);
    const SceneList skipping = readSceneFile(content, false);
    const SceneList reading = readSceneFile(content, true);
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        QVERIFY2(skipping[i] == before[i], qPrintable(QStringLiteral("slot %1").arg(i)));
        QVERIFY(!skipping[i].names);
        // Taking the names out of a copy leaves everything else to compare: reading names must not
        // disturb any other part of the entry.
        SceneEntry unnamed = reading[i];
        unnamed.names.reset();
        QVERIFY2(unnamed == before[i], qPrintable(QStringLiteral("slot %1").arg(i)));
    }
    QCOMPARE(reading[1].stateSize, f.memory()->scene(1).stateSize);
    QVERIFY(reading[1].names == bookOf({{kAnlg1, "Kick", 3}}));
    QVERIFY(reading[5].names == bookOf({{kAnlg1, "Kick", 3}, {kMix2, "Drummer", -1}}));
    QVERIFY(reading[SceneEntry::kCurrentData].names == names->book());
}

// A file as written before names: its scenes have no names, and recalling
// one leaves the names the musician has now.
void TstChannelNames::fileWithoutNamesReadByTheNewReader()
{
    // The scenes carry "AQID", which is base64 for the three bytes 1, 2 and 3 checked below and
    // matches their stated size of 3.
    const QByteArray content = SceneFileText::document(
        SceneFileText::scene(1, QStringLiteral("Old")) + SceneFileText::scene(2, "Older"));
    const SceneList list = readSceneFile(content, true);
    QCOMPARE(list[1].name, QStringLiteral("Old"));
    QCOMPARE(list[1].state, QByteArray("\x01\x02\x03"));
    QVERIFY(!list[1].names);
    QVERIFY(!list[2].names);

    SceneFixture f;
    QVERIFY(f.memory());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.KX460"));
    QVERIFY(SceneFileText::write(file, content));
    ChannelNames *names = f.setup()->channelNames();
    // Set before loading, so the check at the end shows that neither loading the file nor
    // recalling its scene cleared the name.
    names->rename(kAnlg1, QStringLiteral("Kick"));
    QVERIFY(f.memory()->loadSceneFile(nullptr, file, false));
    QVERIFY(!f.memory()->scene(1).names);
    QVERIFY(f.memory()->recallScene(1));
    QCOMPARE(names->book().name(kAnlg1), QStringLiteral("Kick"));
}

void TstChannelNames::sceneRecallBringsBackItsNames()
{
    SceneFixture f;
    QVERIFY(f.memory());
    ChannelNames *names = f.setup()->channelNames();
    names->rename(kAnlg1, QStringLiteral("Kick"));
    names->setColour(kAnlg1, 2);
    QVERIFY(f.memory()->storeScene(1, QStringLiteral("Set A")));
    // Changed after storing "Set A", which must keep the names it was stored with. The colour is
    // not touched, so "Set B" carries colour 2 as well.
    names->rename(kAnlg1, QStringLiteral("Bass Drum"));
    names->rename(kMix2, QStringLiteral("Keys"));
    QVERIFY(f.memory()->storeScene(2, QStringLiteral("Set B")));

    QVERIFY(f.memory()->recallScene(1));
    // A recall replaces the whole book: the name "Keys", given to the mix after this scene was
    // stored, is gone again.
    QVERIFY(names->book() == bookOf({{kAnlg1, "Kick", 2}}));
    QVERIFY(f.memory()->recallScene(2));
    QVERIFY(names->book() == bookOf({{kAnlg1, "Bass Drum", 2}, {kMix2, "Keys", -1}}));

    // "Recall names with scenes" off: a recall leaves the names alone.
    names->setRecallWithScenes(false);
    QVERIFY(f.memory()->recallScene(1));
    QCOMPARE(names->book().name(kAnlg1), QStringLiteral("Bass Drum"));
}

void TstChannelNames::sceneFileKeepsNamesOfEveryScene()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names.KX460"));
    // Kept outside the block so it outlives the first fixture. The second one starts without these
    // names and can get them only from the file.
    NameBook live;
    {
        SceneFixture f;
        QVERIFY(f.memory());
        ChannelNames *names = f.setup()->channelNames();
        // Characters that mean something in XML, so the name comes back right only if it is
        // escaped on writing.
        names->rename(NameBook::kDawKey, QStringLiteral("<DAW & Co>"));
        QVERIFY(f.memory()->storeScene(3, QStringLiteral("Three")));
        // Comes after the store, so the current data has a mix colour that scene 3 lacks. The two
        // checks at the end can then tell the one from the other.
        names->setColour(kMix2, 9);
        live = names->book();
        f.ui()->saveAnswers = {file};
        QVERIFY(f.memory()->saveSceneFile(nullptr, QString()));
    }
    SceneFixture other;
    QVERIFY(other.memory());
    QVERIFY(other.memory()->loadSceneFile(nullptr, file, false));
    // Loading recalls the current data, names included.
    QVERIFY(other.setup()->channelNames()->book() == live);
    QVERIFY(other.memory()->scene(3).names == bookOf({{NameBook::kDawKey, "<DAW & Co>", -1}}));
}

void TstChannelNames::settingsFileKeepsNamesAndTheOption()
{
    QByteArray content;
    NameBook live;
    {
        SceneFixture f;
        QVERIFY(f.memory());
        ChannelNames *names = f.setup()->channelNames();
        names->rename(kAnlg1, QStringLiteral("Kick"));
        // The first colour of the palette is a real choice and must not be lost as if it meant no
        // colour.
        names->setColour(kAnlg1, 0);
        names->rename(kMix2, QStringLiteral("Drummer"));
        names->setRecallWithScenes(false);
        live = names->book();
        content = settingsDocument(*f.setup());
    }
    // The option is written as an attribute of "Names" itself, with "0" for off.
    QVERIFY(content.contains("<Names recall=\"0\">"));

    SceneFixture other;
    QVERIFY(other.memory());
    QVERIFY(restoreSettings(*other.setup(), content));
    QVERIFY(other.setup()->channelNames()->book() == live);
    QVERIFY(!other.setup()->channelNames()->recallWithScenes());

    // A settings file from before names leaves the book blank and the option on.
    SceneFixture fresh;
    QVERIFY(fresh.memory());
    // Cutting the element out of the same content gives a settings file as it was before names.
    // The option was off in the original, so finding it on shows the default and not a leftover.
    QVERIFY(restoreSettings(*fresh.setup(), withoutNames(content)));
    QVERIFY(fresh.setup()->channelNames()->book().isBlank());
    QVERIFY(fresh.setup()->channelNames()->recallWithScenes());
}

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TstChannelNames)
#include "tst_channelnames.moc"

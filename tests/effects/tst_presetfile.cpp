// The effect preset file: the byte layout it writes, what it reads back, and
// how it treats damaged and hostile files; the identifier's text form; the
// section stream a plug-in reads its chunk through; the atomic save.

#include "BlobComponent.h"

#include "effects/FUID.h"
#include "effects/FileStream.h"
#include "effects/MemoryStream.h"
#include "effects/PresetFile.h"
#include "effects/ReadOnlyBStream.h"
#include "effects/StreamRelease.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace Quellmar;
using namespace Quellmar::Plx;

namespace {

// Sixteen different bytes, so that a swapped pair or a wrong byte order in the text form cannot go
// unnoticed.
FUID countingId()
{
    std::array<uint8_t, 16> bytes{};
    for (int i = 0; i < 16; ++i)
        bytes[size_t(i)] = uint8_t(i);
    return FUID::fromBytes(bytes);
}

// The second class of the tests. It differs from countingId() and from the all-zero id, so it
// serves as the foreign class and as a start value that must survive a failed parse.
FUID otherId()
{
    return FUID::fromBytes({0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

// The shift works on the unsigned value, so negative numbers come out in two's complement:
// le32(-1) is four FF bytes. The damaged files rely on this.
QByteArray le32(qint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(quint32(v) >> (8 * i));
    return b;
}

QByteArray le64(qint64 v)
{
    QByteArray b(8, 0);
    for (int i = 0; i < 8; ++i)
        b[i] = char(quint64(v) >> (8 * i));
    return b;
}

// One row of the chunk list, 20 bytes: four characters of id without a terminator, then offset and
// size with 8 bytes each. Nothing is checked, so rows can hold impossible ranges.
QByteArray entry(const char *id, qint64 offset, qint64 size)
{
    return QByteArray(id, 4) + le64(offset) + le64(size);
}

// A file put together by hand: header, `data` at 48, then `list` at the
// offset the header names (by default right after the data).
QByteArray handMade(const QByteArray &classText, const QByteArray &data, const QByteArray &list,
                    qint64 listOffset = -1)
{
    // -1 means "right after the data" and so cannot itself be tested as a bad offset; the negative
    // case uses -52. With 4 bytes of data the list lands at 52.
    if (listOffset == -1)
        listOffset = 48 + data.size();
    return QByteArray("PLX3") + le32(1) + classText + le64(listOffset) + data + list;
}

// Saves `state` through the real writer and returns the file's bytes. They are copied out while
// `hold` still keeps the stream; a failed write gives an empty array, which the callers' size
// checks catch.
QByteArray written(const FUID &id, const std::vector<uint8_t> &state)
{
    auto *stream = new MemoryStream;
    StreamRelease hold(stream);
    BlobComponent component(state);
    if (!PresetFile::writePreset(stream, id, component))
        return {};
    return QByteArray(reinterpret_cast<const char *>(stream->bytes().data()),
                      qsizetype(stream->bytes().size()));
}

// What one file gave in two separate readings: the first three fields come from parsing the table
// alone, the last two from loading the preset. The defaults are the values of a failure.
struct ReadResult {
    bool tableValid = false;
    int entries = 0;
    FUID classId;
    bool read = false;
    std::vector<uint8_t> state;
};

// Reads the same bytes twice, each time from a new stream, so the position the table parse leaves
// behind cannot influence the load. `asked` matters only to the second reading; the table is
// judged without it.
ReadResult readBack(const QByteArray &file, const FUID &asked)
{
    ReadResult r;
    {
        auto *stream = new MemoryStream(std::vector<uint8_t>(file.begin(), file.end()));
        StreamRelease hold(stream);
        // Declared after `hold`, so it is destroyed first and its stream outlives it.
        PresetFile preset(stream);
        r.tableValid = preset.readChunkList();
        r.entries = preset.entryCount();
        r.classId = preset.classId();
    }
    auto *stream = new MemoryStream(std::vector<uint8_t>(file.begin(), file.end()));
    StreamRelease hold(stream);
    BlobComponent component;
    r.read = PresetFile::readPreset(stream, asked, component);
    // Copied even when the load failed, so a test can check that a refused file put nothing into
    // the component.
    r.state = component.state;
    return r;
}

// True only if all bytes were taken. The QFile closes when the function returns, so the data is
// flushed before a test opens the path again.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The text of countingId(). The first four bytes are written as one reversed group (00 01 02 03
// becomes 03020100), the next two pairs are swapped (04 05 becomes 0504), and the last eight stand
// in order.
const QByteArray kCountingText = "030201000504070608090A0B0C0D0E0F";

} // namespace

// Checks the writer against bytes put together by hand and the reader against both. Valid files
// come from written(), odd ones from handMade(), and most of them go through readBack(); the tests
// that need a path use a temporary folder of their own.
class TestPresetFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDocumentedBytes();
    void emptyStateMakesTheSmallestFile();
    // Qt Test does not run a slot ending in _data as a test: it calls it to fill the table, then
    // runs the slot of the same name once for each row.
    void roundTrips_data();
    void roundTrips();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void unreadChunksMayLieOutside_data();
    void unreadChunksMayLieOutside();
    void longChunkListIsCutAt128();
    void shortIdentifierFieldReadsAsZero();
    void foreignClassIsNotRead();
    void componentSeesOnlyItsChunk();
    void identifierText_data();
    void identifierText();
    void sectionStream();
    void saveAndLoadFiles();
    void failedSaveKeepsTheOldFile();
    void missingFile();
};

void TestPresetFile::writesTheDocumentedBytes()
{
    const std::vector<uint8_t> state = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                        0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B};
    const QByteArray file = written(countingId(), state);
    // The header takes 4 + 4 + 32 + 8 = 48 bytes, so 12 bytes of state put the list at 60. The
    // list adds 4 + 4 + 20 bytes, which makes 88.
    const QByteArray expected = QByteArray("PLX3") + le32(1) + kCountingText + le64(60)
        + QByteArray::fromHex("101112131415161718191A1B") + "List" + le32(1)
        + entry("Comp", 48, 12);
    QCOMPARE(file.size(), 88);
    QCOMPARE(file.toHex(), expected.toHex());
}

void TestPresetFile::emptyStateMakesTheSmallestFile()
{
    const QByteArray file = written(countingId(), {});
    QCOMPARE(file.size(), 76);
    // The list offset is the last header field, at 40. With no state it names 48, the same place
    // as the empty chunk: a size of 0 is valid, and reading it succeeds.
    QCOMPARE(file.mid(40, 8), le64(48));
    QCOMPARE(file.mid(48), QByteArray("List") + le32(1) + entry("Comp", 48, 0));
    const ReadResult r = readBack(file, countingId());
    QVERIFY(r.read);
    QVERIFY(r.state.empty());
}

void TestPresetFile::roundTrips_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("one byte") << QByteArray(1, '\x7f');
    // Zero bytes must count as data, not as the end of a string.
    QTest::newRow("zeros") << QByteArray(40, '\0');
    // The state contains the format's own markers, so a reader that searched for "List" instead of
    // following the offset would stop in the wrong place.
    QTest::newRow("looks like a header") << QByteArray("PLX3ListComp");
    // Also the one row whose list offset, 5048, does not fit in a single byte of its field.
    QTest::newRow("larger than a read step") << QByteArray(5000, '\xa5');
}

void TestPresetFile::roundTrips()
{
    QFETCH(QByteArray, state);
    const std::vector<uint8_t> bytes(state.begin(), state.end());
    const QByteArray file = written(otherId(), bytes);
    // 48 bytes of header and 28 of list surround the state, whatever its length.
    QCOMPARE(file.size(), state.size() + 76);
    const ReadResult r = readBack(file, otherId());
    QVERIFY(r.tableValid);
    QCOMPARE(r.entries, 1);
    QVERIFY(r.classId == otherId());
    QVERIFY(r.read);
    QVERIFY(r.state == bytes);
}

void TestPresetFile::damagedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray state("ABCD");
    const QByteArray list = QByteArray("List") + le32(1) + entry("Comp", 48, 4);
    // The sound file the rows are derived from: data at 48, list at 52, 80 bytes in all. Each row
    // that alters it breaks one thing, so a refusal can be traced to that one check.
    const QByteArray good = handMade(kCountingText, state, list);
    QTest::newRow("list offset 0") << handMade(kCountingText, state, list, 0);
    QTest::newRow("list offset negative") << handMade(kCountingText, state, list, -52);
    QTest::newRow("list offset far beyond the end")
        << handMade(kCountingText, state, list, 1LL << 40);
    // Offset 76 lies inside the file, but only 4 bytes follow it, too few for the list's id and
    // count.
    QTest::newRow("list offset on the last bytes")
        << handMade(kCountingText, state, list, good.size() - 4);
    // The low 32 bits are 52, the right place. A reader that cut the offset to 32 bits would
    // accept this file.
    QTest::newRow("list offset with only the low word valid")
        << handMade(kCountingText, state, list, (1LL << 32) + 52);
    QTest::newRow("list not starting with List")
        << handMade(kCountingText, state, QByteArray("Lost") + list.mid(4));
    QTest::newRow("no entries") << handMade(kCountingText, state, QByteArray("List") + le32(0));
    // A complete entry follows, so the count is the only thing wrong.
    QTest::newRow("negative entry count")
        << handMade(kCountingText, state, QByteArray("List") + le32(-1) + entry("Comp", 48, 4));
    // 12 bytes hold the id and the offset but no size. No complete entry is left, which is refused
    // like an empty list; longChunkListIsCutAt128() shows that a short list with complete entries
    // is accepted.
    QTest::newRow("entry cut short") << handMade(
        kCountingText, state, QByteArray("List") + le32(1) + entry("Comp", 48, 4).left(12));
    QTest::newRow("chunk beyond the end")
        << handMade(kCountingText, state, QByteArray("List") + le32(1) + entry("Comp", 48, 4000));
    // 48 plus the largest qint64 does not fit in 64 bits. A bounds check that added the two could
    // wrap to a negative end and let the chunk pass.
    QTest::newRow("chunk size overflowing") << handMade(
        kCountingText, state,
        QByteArray("List") + le32(1) + entry("Comp", 48, std::numeric_limits<qint64>::max()));
    // The range ends at -4, which is below the file size, so comparing the end alone would not
    // catch it.
    QTest::newRow("chunk offset negative")
        << handMade(kCountingText, state, QByteArray("List") + le32(1) + entry("Comp", -8, 4));
    // Here the end is 44, again inside the file: the sign of the size needs its own check.
    QTest::newRow("chunk size negative")
        << handMade(kCountingText, state, QByteArray("List") + le32(1) + entry("Comp", 48, -4));
    // The state chunk is sound, yet the file is refused: the range of "Cont" counts as well,
    // unlike those of "Info" and "Prog" in the next test.
    QTest::newRow("controller chunk beyond the end")
        << handMade(kCountingText, state,
                    QByteArray("List") + le32(2) + entry("Comp", 48, 4) + entry("Cont", 48, 400));
    QTest::newRow("wrong header id") << QByteArray("PLX4") + good.mid(4);
    // Ends after 12 of the identifier's 32 characters.
    QTest::newRow("header cut in the identifier") << good.left(20);
    // Cuts the offset field in half. The four bytes left hold 52, so a reader that ignored the
    // short read could still find a plausible value.
    QTest::newRow("header cut before the list offset") << good.left(44);
    QTest::newRow("empty file") << QByteArray();
}

void TestPresetFile::damagedFilesAreRefused()
{
    QFETCH(QByteArray, file);
    // The class asked for is the one these files name, so a refusal comes from the damage and not
    // from a class mismatch.
    const ReadResult r = readBack(file, countingId());
    QVERIFY(!r.tableValid);
    QVERIFY(!r.read);

    // The class check answers "no valid chunk table" for the same bytes on disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.plxpreset");
    QVERIFY(writeFile(path, file));
    // -1 keeps "cannot be judged" apart from 0, a sound file of another class, and 1, a match.
    QCOMPARE(PresetFile::presetClassMatch(QFile::encodeName(path).toStdString(), countingId()), -1);
}

void TestPresetFile::unreadChunksMayLieOutside_data()
{
    QTest::addColumn<QByteArray>("stray");
    QTest::newRow("Info beyond the end") << entry("Info", 48, 4000);
    QTest::newRow("Info starting past the end") << entry("Info", 1LL << 40, 4);
    QTest::newRow("Prog offset negative") << entry("Prog", -8, 4);
    QTest::newRow("Info size overflowing") << entry("Info", 48, std::numeric_limits<qint64>::max());
}

// Entries the reader never uses may point anywhere: the state chunk is intact
// and the file is read, listed and matched.
void TestPresetFile::unreadChunksMayLieOutside()
{
    QFETCH(QByteArray, stray);
    // With the stray entry first, the reader must go on past it to reach "Comp"; with it last, it
    // must not spoil a table that already has its state chunk.
    for (const bool strayFirst : {true, false}) {
        const QByteArray comp = entry("Comp", 48, 4);
        const QByteArray list =
            QByteArray("List") + le32(2) + (strayFirst ? stray + comp : comp + stray);
        const QByteArray file = handMade(kCountingText, "ABCD", list);
        const ReadResult r = readBack(file, countingId());
        QVERIFY(r.tableValid);
        // The stray entry is kept in the table and counted, not dropped.
        QCOMPARE(r.entries, 2);
        QVERIFY(r.read);
        QVERIFY(r.state == std::vector<uint8_t>({'A', 'B', 'C', 'D'}));

        QTemporaryDir dir;
        const QString path = dir.filePath("stray.plxpreset");
        QVERIFY(writeFile(path, file));
        QCOMPARE(PresetFile::presetClassMatch(QFile::encodeName(path).toStdString(), countingId()),
                 1);
    }
}

void TestPresetFile::longChunkListIsCutAt128()
{
    // 200 declared and present entries: the first 128 are taken, the rest
    // never looked at (the last one even lies outside the file).
    QByteArray entries;
    // "Comp" sits at index 5, well within the first 128, so the cut list still has the state chunk
    // it needs.
    for (int i = 0; i < 199; ++i)
        entries += entry(i == 5 ? "Comp" : "Info", 48, 4);
    entries += entry("Prog", 1LL << 40, 4);
    const QByteArray file =
        handMade(kCountingText, "WXYZ", QByteArray("List") + le32(200) + entries);
    auto *stream = new MemoryStream(std::vector<uint8_t>(file.begin(), file.end()));
    StreamRelease hold(stream);
    PresetFile preset(stream);
    QVERIFY(preset.readChunkList());
    QCOMPARE(preset.entryCount(), 128);
    // Comparing addresses shows that the lookup returns the table's own element at index 5, not a
    // copy or another entry with equal values.
    QVERIFY(preset.entry(PresetFile::kComponentState) == &preset.entryAt(5));
    // "Prog" was entry 199, behind the cut, so the lookup finds nothing. Had it been taken, this
    // would not be null.
    QVERIFY(!preset.entry(PresetFile::kProgramData));

    // Declared 200, only three there: the three are read.
    const QByteArray shortList = handMade(kCountingText, "WXYZ",
                                          QByteArray("List") + le32(200) + entry("Info", 48, 1)
                                              + entry("Comp", 48, 4) + entry("Cont", 50, 2));
    // The declared count is an upper limit, not a promise. "Cont" covers 50 to 52, the second half
    // of the state chunk, so overlapping chunks are accepted too.
    const ReadResult r = readBack(shortList, countingId());
    QCOMPARE(r.entries, 3);
    QVERIFY(r.read);
    QVERIFY(r.state == std::vector<uint8_t>({'W', 'X', 'Y', 'Z'}));
}

void TestPresetFile::shortIdentifierFieldReadsAsZero()
{
    QByteArray text = kCountingText;
    // The field keeps its 32 bytes, so the offsets behind it do not move, but as a C string the
    // text now ends after 20 characters.
    text[20] = '\0';
    const QByteArray list = QByteArray("List") + le32(1) + entry("Comp", 48, 2);
    const ReadResult r = readBack(handMade(text, "hi", list), countingId());
    // An unreadable identifier does not make the table invalid. The load below fails only because
    // the zero id is not the class asked for.
    QVERIFY(r.tableValid);
    QVERIFY(r.classId.isZero());
    QVERIFY(!r.read);
    // It is then a preset of the all-zero class.
    QVERIFY(readBack(handMade(text, "hi", list), FUID()).read);

    // Not hexadecimal: the same.
    QByteArray letters = kCountingText;
    letters[3] = 'G';
    QVERIFY(readBack(handMade(letters, "hi", list), FUID()).classId.isZero());
}

void TestPresetFile::foreignClassIsNotRead()
{
    const QByteArray file = written(otherId(), {1, 2, 3});
    const ReadResult r = readBack(file, countingId());
    QVERIFY(r.tableValid);
    QVERIFY(!r.read);
    // The class is checked before the component receives data: a refused preset must not leave a
    // plug-in with half of a foreign state.
    QVERIFY(r.state.empty());

    QTemporaryDir dir;
    const QString path = dir.filePath("other.plxpreset");
    QVERIFY(writeFile(path, file));
    const std::string local = QFile::encodeName(path).toStdString();
    QCOMPARE(PresetFile::presetClassMatch(local, countingId()), 0);
    QCOMPARE(PresetFile::presetClassMatch(local, otherId()), 1);
}

void TestPresetFile::componentSeesOnlyItsChunk()
{
    // A "Comp" chunk in the middle of other data: the component reads its 3
    // bytes and nothing of what lies around them.
    const QByteArray data("before|abc|after");
    // "before|" is 7 bytes long, so the chunk starts at 55 and ends at 58, just before the second
    // bar.
    const QByteArray list =
        QByteArray("List") + le32(2) + entry("Info", 48, 6) + entry("Comp", 48 + 7, 3);
    const ReadResult r = readBack(handMade(kCountingText, data, list), countingId());
    QVERIFY(r.read);
    QVERIFY(r.state == std::vector<uint8_t>({'a', 'b', 'c'}));
}

void TestPresetFile::identifierText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("counting") << kCountingText << true
                              << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    QTest::newRow("lower case digits") << QByteArray("efbeadde0100020003040506070809aa") << true
                                       << QByteArray::fromHex("deadbeef0001000203040506070809aa");
    QTest::newRow("31 characters") << kCountingText.left(31) << false << QByteArray();
    QTest::newRow("33 characters") << kCountingText + "0" << false << QByteArray();
    // Still 32 characters. A general number parser such as strtoul would accept "-3020100" as the
    // first word, so each character has to be checked as a hexadecimal digit.
    QTest::newRow("sign in a word")
        << QByteArray("-30201000504070608090A0B0C0D0E0F") << false << QByteArray();
    // The same trap in the last pair, " F": strtoul skips leading spaces and would read 15.
    QTest::newRow("space in the bytes")
        << QByteArray("030201000504070608090A0B0C0D0E F") << false << QByteArray();
}

void TestPresetFile::identifierText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, parses);
    QFETCH(QByteArray, bytes);
    // Starts from a value that is not zero, so that a failed parse which cleared the id would
    // show.
    FUID id = otherId();
    QCOMPARE(id.fromString(text.constData()), parses);
    if (!parses) {
        QVERIFY(id == otherId()); // left as it was
        return;
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(id.bytes().data()), 16).toHex(),
             bytes.toHex());
    // The text form is upper case, whatever was parsed.
    QCOMPARE(QByteArray::fromStdString(id.toString()), text.toUpper());
}

void TestPresetFile::sectionStream()
{
    auto *source =
        new MemoryStream(std::vector<uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    StreamRelease holdSource(source);
    // Covers bytes 3 to 6 of the source. Positions in the section count from its own start, so
    // they run from 0 to 4.
    auto *section = new ReadOnlyBStream(source, 3, 4); // "3456"
    StreamRelease holdSection(section);

    char buffer[10] = {};
    int32_t got = -1;
    // Asking for more than is left is no error: the call succeeds and `got` tells how much came.
    QCOMPARE(section->read(buffer, 10, &got), kResultOk);
    QCOMPARE(got, 4);
    QCOMPARE(QByteArray(buffer, got), QByteArray("3456"));
    // At its end the section still answers kResultOk, with 0 bytes; the file stream in
    // saveAndLoadFiles() answers kResultFalse there. A reader must therefore look at the count.
    QCOMPARE(section->read(buffer, 10, &got), kResultOk);
    QCOMPARE(got, 0);

    int64_t at = -1;
    // One before the end is 3 within the section, which is byte 6 of the source.
    QCOMPARE(section->seek(-1, IBStream::kSeekEnd, &at), kResultOk);
    QCOMPARE(at, 3);
    QCOMPARE(section->read(buffer, 1, &got), kResultOk);
    QCOMPARE(buffer[0], '6');
    // Seeks that leave the section are clamped to its edges and still succeed: from 4, going back
    // 100 gives 0, and the huge step after it stops at 4.
    QCOMPARE(section->seek(-100, IBStream::kSeekCur, &at), kResultOk);
    QCOMPARE(at, 0);
    QCOMPARE(section->seek(std::numeric_limits<int64_t>::max(), IBStream::kSeekCur, &at),
             kResultOk);
    QCOMPARE(at, 4);
    QCOMPARE(section->write("x", 1, &got), kNotImplemented);

    void *object = nullptr;
    QCOMPARE(section->queryInterface(IBStream::iid, &object), kResultOk);
    // The section hands out the source's interface, not its own. The cast through IBStream makes
    // both sides the address of the same base, since a plain cast from the object to void could
    // differ.
    QCOMPARE(object, static_cast<void *>(static_cast<IBStream *>(source)));
    // Gives back the reference that queryInterface added; without this the source would never be
    // freed.
    source->release();
    QCOMPARE(section->queryInterface(otherId(), &object), kNoInterface);
    // The pointer still held the source before the call, so null shows that a failed query clears
    // it.
    QCOMPARE(object, nullptr);

    // A section without a source can be created; the missing source is reported by the read.
    auto *orphan = new ReadOnlyBStream(nullptr, 0, 4);
    StreamRelease holdOrphan(orphan);
    QCOMPARE(orphan->read(buffer, 1, &got), kInternalError);
}

void TestPresetFile::saveAndLoadFiles()
{
    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath("Vocal plate.plxpreset")).toStdString();
    BlobComponent out({9, 8, 7, 6, 5});
    QVERIFY(PresetFile::savePresetToFile(path, countingId(), out));
    // 48 bytes of header, 5 of state and 28 of list.
    QCOMPARE(QFileInfo(QString::fromStdString(path)).size(), 81);
    QCOMPARE(PresetFile::presetClassMatch(path, countingId()), 1);

    BlobComponent in;
    QVERIFY(PresetFile::loadPresetFromFile(in, path, countingId()));
    QVERIFY(in.state == out.state);
    QVERIFY(!PresetFile::loadPresetFromFile(in, path, otherId()));

    // The file stream reads what was written, with seeks from every origin.
    FileStream *stream = FileStream::open(path.c_str(), "rb");
    QVERIFY(stream);
    StreamRelease hold(stream);
    int64_t at = 0;
    // Stepping back over the list (28) and the state (5) from 81 lands on 48, the first byte of
    // the state, which is 9.
    QCOMPARE(stream->seek(-5 - 28, IBStream::kSeekEnd, &at), kResultOk);
    QCOMPARE(at, 48);
    uint8_t byte = 0;
    int32_t got = 0;
    QCOMPARE(stream->read(&byte, 1, &got), kResultOk);
    QCOMPARE(byte, uint8_t(9));
    QCOMPARE(stream->seek(0, IBStream::kSeekSet, &at), kResultOk);
    // Seeking to 0 first makes this step of 81 end exactly at the end of the file, where the next
    // read finds nothing.
    QCOMPARE(stream->seek(81, IBStream::kSeekCur, &at), kResultOk);
    QCOMPARE(stream->read(&byte, 1, &got), kResultFalse);
    QCOMPARE(got, 0);
}

void TestPresetFile::failedSaveKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.plxpreset");
    BlobComponent first({1, 2, 3});
    QVERIFY(
        PresetFile::savePresetToFile(QFile::encodeName(path).toStdString(), countingId(), first));
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    BlobComponent failing({4, 5, 6, 7});
    // Makes the component fail while it writes its state, so the save breaks off after the target
    // file already exists with good content.
    failing.failWrite = true;
    QVERIFY(!PresetFile::savePresetToFile(QFile::encodeName(path).toStdString(), countingId(),
                                          failing));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), old);
    // No half-written neighbour is left behind either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.plxpreset"});

    // A folder that does not exist: failure with the system's reason.
    BlobComponent any({1});
    QVERIFY(!PresetFile::savePresetToFile(
        QFile::encodeName(dir.filePath("none/x.plxpreset")).toStdString(), countingId(), any));
    // Checked right after the failed save, because a later system call may overwrite errno. The
    // save itself has to preserve the value through its own clean-up.
    QCOMPARE(errno, ENOENT);
}

void TestPresetFile::missingFile()
{
    BlobComponent in;
    QVERIFY(!PresetFile::loadPresetFromFile(in, "/nonexistent/a.plxpreset", countingId()));
    QCOMPARE(errno, ENOENT);
    // The same answer as for a damaged file, so -1 alone does not tell the two apart.
    QCOMPARE(PresetFile::presetClassMatch("/nonexistent/a.plxpreset", countingId()), -1);
    QVERIFY(!FileStream::open("/nonexistent/a.plxpreset", "rb"));
}

// Creates a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestPresetFile)

#include "tst_presetfile.moc"

// Update archives: which entry names may be written, and the extraction
// itself (folders, permissions, refusals that write nothing, the caps, damaged
// data, cancel) with the folder each archive is extracted into.

#include "ZipBuilder.h"
#include "update/ArchiveEntry.h"
#include "update/Decompress.h"
#include "update/DecompressThread.h"
#include "update/FreeSpace.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lists folders as well as files, hidden ones included, so that a stray leftover of any of these
// kinds makes a comparison fail. Paths are relative to the root and sorted, because the iterator
// promises no order.
QStringList filesBelow(const QString &root)
{
    QStringList found;
    QDirIterator it(root,
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in "_data" first to fill the
// rows for its namesake. The tests that touch the disk each work in their own temporary folder,
// which is removed at the end, so they do not depend on each other.
class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void entryNames_data();
    void entryNames();
    void utf8Names_data();
    void utf8Names();
    void extractsFoldersAndFiles();
    void refusedArchivesWriteNothing_data();
    void refusedArchivesWriteNothing();
    void capsCountWhatIsInflated();
    void declaredSizesAreJudgedBeforeWriting_data();
    void declaredSizesAreJudgedBeforeWriting();
    void failedExtractionRemovesWhatItWrote();
    void damagedDataFailsAndRemovesTheFile();
    void notAnArchive();
    void cancelStopsAfterTheCurrentEntry();
    void threadPicksAFreeFolder();
};

// Each row gives a raw name and a Unix mode with the expected verdict. An accepted row with an
// empty path means that the decoded text is not compared, only its shape.
void TestArchive::entryNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<QString>("kind"); // file, folder, refused
    QTest::addColumn<QString>("path");

    QTest::newRow("plain file") << QByteArray("setup.exe") << 0100755u << "file"
                                << "setup.exe";
    QTest::newRow("file in folder") << QByteArray("bin/tool") << 0100644u << "file"
                                    << "bin/tool";
    QTest::newRow("folder") << QByteArray("docs/") << 040755u << "folder"
                            << "docs";
    QTest::newRow("backslashes are separators") << QByteArray("bin\\tool.exe") << 0100644u << "file"
                                                << "bin/tool.exe";
    QTest::newRow("dot parts dropped") << QByteArray("./a/./b") << 0100644u << "file"
                                       << "a/b";
    // The bytes C4 81 are one UTF-8 character, but 81 also starts two-byte characters in
    // Shift-JIS. Reading it that way could swallow the slash and turn the folder into a file.
    QTest::newRow("utf-8 folder ending in a byte that looks like a lead byte")
        << QByteArray("\xc4\x81/") << 040755u << "folder" << QString::fromUtf8("\xc4\x81");
    // 5C is the ASCII backslash, but here it is the second half of a two-byte character, so it
    // must not mark the name as a folder.
    QTest::newRow("shift-jis character with 0x5c is not a folder")
        << QByteArray("\x95\x5c") << 0100644u << "file" << QString();
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // "b" would become part of the escape.
    QTest::newRow("shift-jis trail 0x5c is not a separator") << QByteArray("a\x95\x5c"
                                                                           "b")
                                                             << 0100644u << "file" << QString();
    QTest::newRow("parent folder") << QByteArray("../evil") << 0100644u << "refused" << QString();
    // The first ".." only cancels "a"; the second one leaves the destination. A check of the start
    // of the name alone would miss this.
    QTest::newRow("parent folder inside")
        << QByteArray("a/../../evil") << 0100644u << "refused" << QString();
    QTest::newRow("backslash traversal")
        << QByteArray("..\\evil") << 0100644u << "refused" << QString();
    QTest::newRow("backslash traversal inside")
        << QByteArray("a\\..\\..\\evil") << 0100644u << "refused" << QString();
    QTest::newRow("absolute") << QByteArray("/etc/evil") << 0100644u << "refused" << QString();
    QTest::newRow("absolute with backslash")
        << QByteArray("\\etc\\evil") << 0100644u << "refused" << QString();
    // There is no slash here, yet on Windows the drive prefix points away from the destination.
    QTest::newRow("drive letter") << QByteArray("C:evil") << 0100644u << "refused" << QString();
    // The explicit length of 7 keeps the bytes after the NUL; without it the name would end at
    // "ok" and be accepted.
    QTest::newRow("NUL byte") << QByteArray("ok\0evil", 7) << 0100644u << "refused" << QString();
    QTest::newRow("symbolic link") << QByteArray("link") << 0120777u << "refused" << QString();
    QTest::newRow("empty") << QByteArray() << 0100644u << "refused" << QString();
    // Dropping the dot parts leaves nothing to name a file with, so this is refused like the empty
    // name.
    QTest::newRow("only dots") << QByteArray("./.") << 0100644u << "refused" << QString();
    // This row and the next fix the limit on both sides: 512 bytes are refused, 511 pass
    // unchanged.
    QTest::newRow("too long") << QByteArray(512, 'a') << 0100644u << "refused" << QString();
    QTest::newRow("longest allowed")
        << QByteArray(511, 'a') << 0100644u << "file" << QString(511, 'a');
}

void TestArchive::entryNames()
{
    QFETCH(QByteArray, name);
    QFETCH(unsigned, mode);
    QFETCH(QString, kind);
    QFETCH(QString, path);
    // The high byte 3 says the entry was made on Unix, where the mode sits in the upper 16 bits of
    // the external attributes: 0100644 is 0x81A4 and becomes 0x81A40000. The unsigned cast comes
    // before the shift because that value uses the top bit.
    const ArchiveEntry entry = ArchiveEntry::inspect(name, (3 << 8) | 20, uint32_t(mode) << 16);
    const QString got = entry.kind == ArchiveEntry::Kind::File ? "file"
        : entry.kind == ArchiveEntry::Kind::Folder             ? "folder"
                                                               : "refused";
    QCOMPARE(got, kind);
    // A refusal must carry a reason and no path, so that a caller has nothing it could write to by
    // mistake.
    if (entry.isRefused()) {
        QVERIFY(!entry.refusal.isEmpty());
        QVERIFY(entry.path.isEmpty());
    } else if (!path.isEmpty()) {
        QCOMPARE(entry.path, path);
    } else {
        // Non-UTF-8 names: one path part, with no separator made of the 0x5C.
        QVERIFY(!entry.path.isEmpty());
        QVERIFY(!entry.path.contains('/'));
    }
}

void TestArchive::utf8Names_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ascii") << QByteArray("setup.exe") << true;
    QTest::newRow("two bytes") << QByteArray("\xc4\x81") << true;
    QTest::newRow("three bytes") << QByteArray("\xe3\x81\x82") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x8e\xb5") << true;
    // F4 8F BF BF is U+10FFFF, the upper end of Unicode; the row "past U+10FFFF" is the very next
    // value, U+110000.
    QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    // C0 AF carries the bits of 0x2F, a slash. Accepting such long forms would let a separator
    // through a check that looks for the plain byte. The next two rows hide the same slash in
    // three and four bytes.
    QTest::newRow("overlong slash in two bytes") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong slash in three bytes") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("overlong slash in four bytes") << QByteArray("\xf0\x80\x80\xaf") << false;
    // U+07FF is the largest value that fits in two bytes, so three bytes are one too many.
    QTest::newRow("overlong U+07FF in three bytes") << QByteArray("\xe0\x9f\xbf") << false;
    // ED A0 80 would decode to U+D800 and the next row to U+DFFF, the two ends of the surrogate
    // range, which UTF-8 does not allow.
    QTest::newRow("high surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("low surrogate") << QByteArray("\xed\xbf\xbf") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    // E3 announces two more bytes and only one follows.
    QTest::newRow("cut short") << QByteArray("a\xe3\x81") << false;
    QTest::newRow("shift-jis") << QByteArray("\x95\x5c") << false;
}

void TestArchive::utf8Names()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, utf8);
    QCOMPARE(ArchiveEntry::isUtf8(name), utf8);
}

void TestArchive::extractsFoldersAndFiles()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("pkg.zip");
    // The entries cover a folder of its own, a deflated file, a backslash name whose folder has no
    // entry, and a file stored without compression (method 0).
    QVERIFY(ZipBuilder()
                .add("docs/")
                .add("setup.exe", "MZ-program")
                .add("bin\\tool", QByteArray(100000, 'x'))
                .add("stored.txt", "kept as is", 0100644, 0)
                .write(archive));
    // The trailing slash matters, as the expected paths below are formed by plain joining.
    const QString destination = dir.filePath("out/");
    QVERIFY(QDir().mkpath(destination));

    Decompress decompress;
    QSignalSpy progress(&decompress, &Decompress::progress);
    QStringList files;
    QVERIFY2(decompress.extract(archive, destination, &files),
             qPrintable(decompress.errorMessage()));
    // Only files are reported, in archive order and with their full path; "docs/" is created but
    // not listed.
    QCOMPARE(files,
             (QStringList{destination + "setup.exe", destination + "bin/tool",
                          destination + "stored.txt"}));
    QCOMPARE(filesBelow(destination),
             (QStringList{"bin", "bin/tool", "docs", "setup.exe", "stored.txt"}));
    QFile tool(destination + "bin/tool");
    QVERIFY(tool.open(QIODevice::ReadOnly));
    QCOMPARE(tool.readAll(), QByteArray(100000, 'x'));
    // The archive gives these files mode 0644, without any execute bit, so the bits checked here
    // come from the extraction and not from the entry.
    QVERIFY(QFileInfo(destination + "setup.exe").permissions() & QFile::ExeOther);
    QVERIFY(QFileInfo(destination + "stored.txt").permissions() & QFile::ExeOwner);

    // progress(0, 4) first, then one per entry.
    QCOMPARE(progress.size(), 5);
    // Folder entries count too, which makes the total 4 for three files.
    QCOMPARE(progress.first(), (QVariantList{0, 4}));
    QCOMPARE(progress.last(), (QVariantList{4, 4}));
}

void TestArchive::refusedArchivesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("badName");
    QTest::addColumn<unsigned>("mode");
    QTest::newRow("../evil") << QByteArray("../evil") << 0100644u;
    QTest::newRow("backslash traversal") << QByteArray("..\\..\\evil") << 0100644u;
    QTest::newRow("absolute") << QByteArray("/tmp/evil") << 0100644u;
    // The mark turns into three NUL bytes when the builder patches the finished file, so the
    // reader meets a name with NULs inside it.
    QTest::newRow("NUL") << QByteArray("a") + ZipBuilder::kNulMark + "b" << 0100644u;
    QTest::newRow("symlink") << QByteArray("link") << 0120777u;
}

void TestArchive::refusedArchivesWriteNothing()
{
    QFETCH(QByteArray, badName);
    QFETCH(unsigned, mode);
    QTemporaryDir dir;
    const QString archive = dir.filePath("bad.zip");
    // A harmless entry first: it must not be written either.
    QVERIFY(ZipBuilder()
                .add("first.txt", "first")
                .add(badName, "/etc", mode)
                .add("last.txt", "x")
                .write(archive));
    // The destination lies two levels down, so "../evil" would land in "inner" and "..\..\evil" in
    // the temporary folder itself. Both places are covered by the listing at the end.
    const QString destination = dir.filePath("inner/out/");
    QVERIFY(QDir().mkpath(destination));

    Decompress decompress;
    QStringList files;
    QVERIFY(!decompress.extract(archive, destination, &files));
    QVERIFY(files.isEmpty());
    QCOMPARE(decompress.errorMessage(), Decompress::corruptedMessage(archive));
    QCOMPARE(filesBelow(dir.path()), (QStringList{"bad.zip", "inner", "inner/out"}));
}

void TestArchive::capsCountWhatIsInflated()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("bomb.zip");
    // 5000 zero bytes deflate to a few bytes.
    QVERIFY(ZipBuilder().add("a", "1").add("zeros", QByteArray(5000, '\0')).write(archive));
    // The archive is far smaller than its contents, so a cap compared with the archive's own size
    // would never trigger here.
    QVERIFY(QFileInfo(archive).size() < 400);
    const QString destination = dir.filePath("out/");
    QVERIFY(QDir().mkpath(destination));

    struct Case {
        int entries;
        qint64 bytes;
        bool ok;
    };
    // The contents are 1 + 5000 bytes: a cap of 5001 fits exactly, 5000 is one byte short, and the
    // last case allows plenty of bytes but one entry fewer than there are.
    for (const Case c : {Case{2, 5001, true}, Case{2, 5000, false}, Case{1, 1000000, false}}) {
        Decompress decompress;
        decompress.setLimits(c.entries, c.bytes);
        QStringList files;
        QCOMPARE(decompress.extract(archive, destination, &files), c.ok);
        QCOMPARE(files.isEmpty(), !c.ok);
        // All cases share one destination and the first one succeeds, so a later refusal may find
        // its "zeros" still there. Missing or complete is accepted; a partial file is not.
        if (!c.ok)
            QVERIFY(!QFileInfo::exists(destination + "zeros")
                    || QFileInfo(destination + "zeros").size() == 5000);
    }
}

// The archive declares 5001 bytes. A refusing row breaks just one of the two limits, and "allowed"
// is that limit, as the message must show it.
void TestArchive::declaredSizesAreJudgedBeforeWriting_data()
{
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<qint64>("free");    // beside the reserve; -1: unknown
    QTest::addColumn<qint64>("allowed"); // in the message; 0: no refusal
    QTest::newRow("above the cap") << qint64(4000) << qint64(1000000) << qint64(4000);
    QTest::newRow("above the free space") << qint64(1000000) << qint64(3000) << qint64(3000);
    QTest::newRow("fits") << qint64(1000000) << qint64(6000) << qint64(0);
    // With -1 only the cap decides, and 5001 is below 6000.
    QTest::newRow("free space unknown: the cap") << qint64(6000) << qint64(-1) << qint64(0);
}

void TestArchive::declaredSizesAreJudgedBeforeWriting()
{
    QFETCH(qint64, cap);
    QFETCH(qint64, free);
    QFETCH(qint64, allowed);
    QTemporaryDir dir;
    const QString archive = dir.filePath("bomb.zip");
    // 5001 bytes declared; the small entry comes first.
    QVERIFY(ZipBuilder().add("a", "1").add("zeros", QByteArray(5000, '\0')).write(archive));
    const QString destination = dir.filePath("out/");
    QVERIFY(QDir().mkpath(destination));
    QStringList asked;
    // The fake probe adds the reserve, so the column holds what is left beside it: 3000 free means
    // the reserve plus 3000. The unknown value is passed on unchanged, since adding to it would
    // make it a real size.
    FreeSpace::setProbe([&](const QString &path) {
        asked << path;
        return free < 0 ? free : FreeSpace::kReserveBytes + free;
    });
    Decompress decompress;
    decompress.setLimits(10, cap);
    QStringList files;
    const bool ok = decompress.extract(archive, destination, &files);
    // The probe is reset before the first check because a failing QCOMPARE leaves the function at
    // once, and the lambda refers to local variables that would then be gone.
    FreeSpace::setProbe({});
    QCOMPARE(ok, allowed == 0);
    // Free space is asked for once per extraction, not once per entry, and for the destination
    // folder.
    QCOMPARE(asked, QStringList{destination});
    if (ok) {
        QCOMPARE(filesBelow(destination), (QStringList{"a", "zeros"}));
        return;
    }
    // Refused before the first byte was written, with the reason.
    QCOMPARE(filesBelow(destination), QStringList());
    QVERIFY(files.isEmpty());
    QCOMPARE(decompress.errorMessage(), Decompress::tooLargeMessage(archive, 5001, allowed));
}

// Runs the damaged archive through the thread, which also removes the folder it made. The next
// test uses the extractor alone, where earlier files stay.
void TestArchive::failedExtractionRemovesWhatItWrote()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("damaged.zip");
    QVERIFY(ZipBuilder()
                .add("docs/good.txt", "fine")
                .add("data.bin", "PAYLOAD-PAYLOAD", 0100644, 0)
                .write(archive));
    // The entry is stored uncompressed, so its text appears as it is in the archive. The
    // replacement has the same length, 15 bytes, which keeps all offsets valid and leaves the
    // checksum as the only thing that no longer fits.
    QVERIFY(ZipBuilder::patch(archive, "PAYLOAD-PAYLOAD", "PAYLOAD-TAMPERD"));
    DecompressThread thread(archive);
    thread.start();
    QVERIFY(thread.wait(10000));
    QVERIFY(thread.extractedFiles().isEmpty());
    QCOMPARE(thread.errorMessage(), Decompress::corruptedMessage(archive));
    // The refused archive's output is gone; the archive itself stays.
    QCOMPARE(filesBelow(dir.path()), QStringList{"damaged.zip"});
}

void TestArchive::damagedDataFailsAndRemovesTheFile()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("damaged.zip");
    QVERIFY(ZipBuilder()
                .add("good.txt", "fine")
                .add("data.bin", "PAYLOAD-PAYLOAD", 0100644, 0)
                .write(archive));
    QVERIFY(ZipBuilder::patch(archive, "PAYLOAD-PAYLOAD", "PAYLOAD-TAMPERD"));
    const QString destination = dir.filePath("out/");
    QVERIFY(QDir().mkpath(destination));

    Decompress decompress;
    QStringList files;
    QVERIFY(!decompress.extract(archive, destination, &files));
    QVERIFY(files.isEmpty());
    // The mismatch shows only after the data has been read to its end, so a file already written
    // has to be removed again.
    QVERIFY(!QFileInfo::exists(destination + "data.bin"));
    // What was written before stays.
    QVERIFY(QFileInfo::exists(destination + "good.txt"));
}

void TestArchive::notAnArchive()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("fake.zip");
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a zip file at all");
    file.close();
    Decompress decompress;
    QStringList files;
    // The folder "out/" is not created in this test, as both calls have to fail on the archive
    // itself.
    QVERIFY(!decompress.extract(archive, dir.filePath("out/"), &files));
    QCOMPARE(decompress.errorMessage(), Decompress::corruptedMessage(archive));
    QVERIFY(!decompress.extract(dir.filePath("missing.zip"), dir.filePath("out/"), &files));
}

void TestArchive::cancelStopsAfterTheCurrentEntry()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("many.zip");
    ZipBuilder builder;
    for (int i = 0; i < 5; ++i)
        builder.add(QByteArray("f") + QByteArray::number(i), "data");
    QVERIFY(builder.write(archive));
    const QString destination = dir.filePath("out/");
    QVERIFY(QDir().mkpath(destination));

    // The extractor and the lambda live in the same thread, so the lambda runs inside extract(),
    // between two entries. With count 2, "f0" and "f1" are finished and the cancel is in place
    // before "f2" begins.
    Decompress decompress;
    // Cancelled as the second entry is reported: that entry is complete.
    connect(&decompress, &Decompress::progress, &decompress, [&decompress](int count, int) {
        if (count == 2)
            decompress.cancel();
    });
    QStringList files;
    QVERIFY(!decompress.extract(archive, destination, &files));
    // A cancelled run reports no files although two are on disk, so a caller cannot take a partial
    // result for a whole one.
    QVERIFY(files.isEmpty());
    QCOMPARE(filesBelow(destination), (QStringList{"f0", "f1"}));
}

void TestArchive::threadPicksAFreeFolder()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("pkg.tar.zip");
    QVERIFY(ZipBuilder().add("setup.exe", "x").write(archive));
    // Only the last suffix is dropped, so the first choice is "pkg.tar". With that and "pkg.tar1"
    // taken, the thread has to arrive at "pkg.tar2".
    QVERIFY(QDir().mkpath(dir.filePath("pkg.tar")));
    QVERIFY(QDir().mkpath(dir.filePath("pkg.tar1")));

    DecompressThread thread(archive);
    QSignalSpy progress(&thread, &DecompressThread::progress);
    thread.start();
    // Waiting blocks without running the event loop, so the progress count can be checked only
    // later, with a macro that processes events while it waits.
    QVERIFY(thread.wait(10000));
    QCOMPARE(thread.destination(), dir.filePath("pkg.tar2/"));
    QCOMPARE(thread.extractedFiles(), QStringList{dir.filePath("pkg.tar2/setup.exe")});
    QVERIFY(thread.errorMessage().isEmpty());
    // Progress is queued to this thread.
    QTRY_COMPARE(progress.size(), 2);

    // A failed extraction leaves no empty folder behind.
    const QString bad = dir.filePath("bad.zip");
    QVERIFY(ZipBuilder().add("../evil", "x").write(bad));
    DecompressThread failing(bad);
    failing.start();
    QVERIFY(failing.wait(10000));
    QVERIFY(failing.extractedFiles().isEmpty());
    QCOMPARE(failing.errorMessage(), Decompress::corruptedMessage(bad));
    // "bad" is the folder name that would come from "bad.zip", and "evil" beside it is where the
    // entry's ".." would have led.
    QVERIFY(!QFileInfo::exists(dir.filePath("bad")));
    QVERIFY(!QFileInfo::exists(dir.filePath("evil")));
}

// The tests need an application object for the queued signals but no display, so the main function
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"

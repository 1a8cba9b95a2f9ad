/*
 * Checks that a save replaces a settings file as a whole or leaves the old one untouched, working
 * on real files in a temporary folder made anew for each test. Most tests write an old content,
 * save through AtomicFileWriter and then compare the content, the mode or the folder's listing.
 * Failures come from FailingSaveSteps, which is handed to the writer, or from real obstacles such
 * as a read-only folder. The last tests cover temporary files left by earlier saves: their names
 * and kinds decide which go, and a lock held on one keeps it.
 */
#include "FailingSaveSteps.h"
#include "app/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using FailurePoint = FailingSaveSteps::FailurePoint;
// addColumn and QFETCH carry the enum through the meta-type system, which needs this declaration.
Q_DECLARE_METATYPE(FailurePoint)

namespace {

// The marker makes a missing file differ from an empty one, so a comparison with expected content
// fails visibly.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failing QVERIFY returns from this helper alone; the calling test goes on but is still marked
// as failed. The data is flushed when the QFile goes out of scope.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class TestAtomicFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replacesContentWhole();
    void createsNewFileWithUmaskMode();
    void keepsExistingPermissions();
    void failureKeepsOldFileWhole_data();
    void failureKeepsOldFileWhole();
    void readOnlyFolderKeepsOldFile();
    void followsSymbolicLink();
    void xmlThroughDevice();
    void secondCommitRefused();
    void staleTemporariesAreRemoved_data();
    void staleTemporariesAreRemoved();
    void liveTemporaryOfAnotherSaveIsKept();

private:
    // The data tables spell this name out in their rows, so a change here must be made there too.
    QString target() const { return m_dir->filePath(QStringLiteral("kx460_setting.xml")); }
    QStringList folderEntries() const
    {
        // Hidden entries are listed because the writer's temporary files start with a dot; without
        // the flag a leftover would go unnoticed.
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAtomicFileWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestAtomicFileWriter::replacesContentWhole()
{
    // The old content is far longer than the new: a writer that overwrote in place without
    // truncating would leave 9997 old bytes behind.
    writeFile(target(), QByteArray(10000, 'o'));
    QString error;
    QVERIFY(AtomicFileWriter::save(target(), "new", &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readFile(target()), QByteArray("new"));
    QCOMPARE(folderEntries(), QStringList{QStringLiteral("kx460_setting.xml")});
}

void TestAtomicFileWriter::createsNewFileWithUmaskMode()
{
    // A new file gets 0666 without the umask's bits: 0666 & ~027 = 0640. The umask belongs to the
    // whole process, so it is put back before the first check that could return.
    const mode_t old = ::umask(027);
    const bool ok = AtomicFileWriter::save(target(), "x");
    ::umask(old);
    QVERIFY(ok);
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(target()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0640);
}

void TestAtomicFileWriter::keepsExistingPermissions()
{
    writeFile(target(), "old");
    // 0604 is neither the private 0600 nor the common 0644, so a mode that was not copied from the
    // old file shows.
    QVERIFY(::chmod(QFile::encodeName(target()).constData(), 0604) == 0);
    QVERIFY(AtomicFileWriter::save(target(), "new"));
    struct stat st {
    };
    QCOMPARE(::stat(QFile::encodeName(target()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0604);
}

void TestAtomicFileWriter::failureKeepsOldFileWhole_data()
{
    QTest::addColumn<FailurePoint>("failure");
    QTest::addColumn<QString>("targetName");
    QTest::newRow("no temporary file") << FailurePoint::CreateTemporary << "kx460_setting.xml";
    QTest::newRow("disk full while writing") << FailurePoint::Write << "kx460_setting.xml";
    QTest::newRow("flush fails") << FailurePoint::Sync << "kx460_setting.xml";
    QTest::newRow("rename fails") << FailurePoint::Rename << "kx460_setting.xml";
    // The last two rows inject no failure: the path itself is the obstacle, a folder that does not
    // exist or a folder where the file should go.
    QTest::newRow("folder missing") << FailurePoint::None << "missing/kx460_setting.xml";
    QTest::newRow("a folder in the way") << FailurePoint::None << "folder";
}

void TestAtomicFileWriter::failureKeepsOldFileWhole()
{
    QFETCH(FailurePoint, failure);
    QFETCH(QString, targetName);
    const QByteArray old(5000, 'o');
    // Written in all rows, even where the save aims elsewhere; there it shows that a neighbouring
    // file is left alone.
    writeFile(target(), old);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    const QStringList before = folderEntries();

    // Declared before the writer, so it is destroyed after it.
    FailingSaveSteps steps(failure);
    AtomicFileWriter writer(m_dir->filePath(targetName), steps);
    // The result of the write is not looked at: a failure at any step has to be reported by
    // commit().
    writer.write(QByteArray(8000, 'n'));
    QVERIFY(!writer.commit());
    QVERIFY(!writer.errorString().isEmpty());
    QVERIFY2(writer.errorString().contains(targetName), qPrintable(writer.errorString()));

    // The writer still exists at this point, so a failed commit() must have removed its temporary
    // file itself, without help from the destructor.
    QCOMPARE(readFile(target()), old);
    QCOMPARE(folderEntries(), before); // no temporary file left behind
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("folder"))).isDir());
}

void TestAtomicFileWriter::readOnlyFolderKeepsOldFile()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not stop root; the failure seam covers this path");
    writeFile(target(), "old");
    // 0500 allows listing and entering but no new entries. The mode is put back before the checks,
    // because a failed one returns and QTemporaryDir could not empty the folder.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0500) == 0);
    QString error;
    const bool ok = AtomicFileWriter::save(target(), "new", &error);
    ::chmod(QFile::encodeName(m_dir->path()).constData(), 0700);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    // The file itself is still writable, so a writer that fell back to writing in place would be
    // caught here.
    QCOMPARE(readFile(target()), QByteArray("old"));
}

void TestAtomicFileWriter::followsSymbolicLink()
{
    const QString real = m_dir->filePath(QStringLiteral("real.xml"));
    writeFile(real, "old");
    QVERIFY(QFile::link(real, target()));
    QVERIFY(AtomicFileWriter::save(target(), "new"));
    // A rename onto the link's own name would replace the link with a file and leave real.xml old;
    // both checks are needed to rule that out.
    QVERIFY(QFileInfo(target()).isSymLink());
    QCOMPARE(readFile(real), QByteArray("new"));
}

void TestAtomicFileWriter::xmlThroughDevice()
{
    {
        // The inner scope destroys the writer before the file is read, so the content must outlast
        // it.
        AtomicFileWriter writer(target());
        QXmlStreamWriter xml(writer.device());
        xml.writeStartDocument();
        xml.writeTextElement(QStringLiteral("Version"), QStringLiteral("1.0.0"));
        xml.writeEndDocument();
        QVERIFY(writer.commit());
    }
    QVERIFY(readFile(target()).contains("<Version>1.0.0</Version>"));
}

void TestAtomicFileWriter::secondCommitRefused()
{
    AtomicFileWriter writer(target());
    writer.write("a");
    QVERIFY(writer.commit());
    QVERIFY(!writer.commit());
    QCOMPARE(readFile(target()), QByteArray("a"));
}

void TestAtomicFileWriter::staleTemporariesAreRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // "file", "link" or "folder"
    QTest::addColumn<bool>("removed");
    // The matching form is a dot, the target's name, ".kxsave-" and six characters. The file rows
    // below each break one part of it; the last two keep the name but are no regular file.
    QTest::newRow("left by a crash") << ".kx460_setting.xml.kxsave-a1B2c3"
                                     << "file" << true;
    QTest::newRow("another file's") << ".other.xml.kxsave-a1B2c3"
                                    << "file" << false;
    QTest::newRow("five characters") << ".kx460_setting.xml.kxsave-a1B2c"
                                     << "file" << false;
    QTest::newRow("seven characters") << ".kx460_setting.xml.kxsave-a1B2c3d"
                                      << "file" << false;
    QTest::newRow("not hidden") << "kx460_setting.xml.kxsave-a1B2c3"
                                << "file" << false;
    QTest::newRow("another program's pattern") << ".kx460_setting.xml.XXXXXX"
                                               << "file" << false;
    QTest::newRow("symbolic link") << ".kx460_setting.xml.kxsave-a1B2c3"
                                   << "link" << false;
    QTest::newRow("folder") << ".kx460_setting.xml.kxsave-a1B2c3"
                            << "folder" << false;
}

void TestAtomicFileWriter::staleTemporariesAreRemoved()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    writeFile(target(), "old");
    const QString path = m_dir->filePath(name);
    const QString linked = m_dir->filePath(QStringLiteral("linked"));
    if (kind == QLatin1String("file")) {
        writeFile(path, "half a save");
    } else if (kind == QLatin1String("link")) {
        writeFile(linked, "someone else's");
        QVERIFY(QFile::link(linked, path));
    } else {
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    }

    // A save of another file leaves these alone.
    QVERIFY(AtomicFileWriter::save(m_dir->filePath(QStringLiteral("unrelated.xml")), "other"));
    // The return value is the number of files removed.
    QCOMPARE(AtomicFileWriter::removeStaleTemporaries(target()), removed ? 1 : 0);
    // exists() follows a link and is false for a dangling one, so isSymLink() is asked as well.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    QCOMPARE(readFile(target()), QByteArray("old"));
    if (kind == QLatin1String("link"))
        QCOMPARE(readFile(linked), QByteArray("someone else's"));
}

// A temporary file whose save is still running (its writer holds the lock, as
// every save does) stays, whoever looks.
void TestAtomicFileWriter::liveTemporaryOfAnotherSaveIsKept()
{
    // "Live00" has six characters, so the name matches and the lock alone protects the file.
    const QString path = m_dir->filePath(QStringLiteral(".kx460_setting.xml.kxsave-Live00"));
    writeFile(path, "being written");
    // flock() locks belong to the open file description, so this descriptor conflicts with one the
    // writer opens itself, even within one process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(AtomicFileWriter::removeStaleTemporaries(target()), 0);
    QVERIFY(QFileInfo::exists(path));
    ::close(fd);
    // Closing the descriptor released the lock; the same file now counts as left over.
    QCOMPARE(AtomicFileWriter::removeStaleTemporaries(target()), 1);
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"

/*
 * Checks the file lock from two sides: lock objects in one process contend for one path, and a
 * helper process killed while holding the lock shows that the lock ends with its holder. The tests
 * work inside a temporary folder that init() makes anew, so no lock file passes from one test or
 * data row to the next. The remaining tests cover the lock file itself: its mode, its text and the
 * error when its folder is missing.
 */
#include "ProbeProcess.h"
#include "platform/FileLock.h"

#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <thread>

using kxplatform::FileLock;
using namespace std::chrono_literals;

class TestFileLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void twoObjectsExcludeEachOther();
    void timedLockWaitsForRelease();
    void timedLockGivesUpWhileHeld();
    void holderKilledFreesLock_data();
    void holderKilledFreesLock();
    void lockFileIsPrivate();
    void contentIsReadableWithoutTheLock();
    void missingFolderFailsClearly();

private:
    std::string lockPath() const
    {
        return (m_dir->path() + QStringLiteral("/test.lock")).toStdString();
    }
    // Assigning a new folder in init() destroys the previous one and deletes it with its lock
    // file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileLock::twoObjectsExcludeEachOther()
{
    FileLock first(lockPath());
    FileLock second(lockPath());
    QVERIFY(first.tryLock());
    QVERIFY(first.isLocked());
    QVERIFY(!second.tryLock());
    // A lock held elsewhere must be told apart from a real failure such as ENOENT in
    // missingFolderFailsClearly().
    QCOMPARE(second.lastError(), EWOULDBLOCK);
    QVERIFY(!second.isLocked());
    // Locking again through the holder is no deadlock and keeps it held.
    QVERIFY(first.tryLock());
    first.unlock();
    QVERIFY(!first.isLocked());
    QVERIFY(second.tryLock());
    QVERIFY(!first.tryLock());
}

void TestFileLock::timedLockWaitsForRelease()
{
    FileLock holder(lockPath());
    QVERIFY(holder.tryLock());
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(100ms);
        holder.unlock();
    });
    FileLock waiter(lockPath());
    const bool obtained = waiter.lock(10s);
    // Join before the checks: a failing QVERIFY returns at once, and destroying a thread that is
    // still joinable ends the whole program.
    releaser.join();
    QVERIFY(obtained);
    QVERIFY(waiter.isLocked());
}

void TestFileLock::timedLockGivesUpWhileHeld()
{
    FileLock holder(lockPath());
    QVERIFY(holder.tryLock());
    FileLock waiter(lockPath());
    QVERIFY(!waiter.lock(50ms));
    QVERIFY(!waiter.isLocked());
    // A zero limit has to come back with a refusal, not be taken as waiting without end.
    QVERIFY(!waiter.lock(0ms));
}

void TestFileLock::holderKilledFreesLock_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("holder alone") << QStringLiteral("hold-lock");
    // The child inherits the holder's descriptors; the lock must not live on in it.
    QTest::newRow("holder with a child") << QStringLiteral("hold-lock-and-spawn");
}

void TestFileLock::holderKilledFreesLock()
{
    QFETCH(QString, command);
    QProcess holder;
    const QByteArray line = startProbe(holder, {command, QString::fromStdString(lockPath())});
    QVERIFY2(line.startsWith("locked"), line.constData());
    // Skips the seven characters of "locked ", so "locked 4321" gives 4321. A plain "locked"
    // leaves nothing to convert and gives 0, which means there is no child to kill.
    const qint64 childPid = line.mid(7).toLongLong();

    FileLock waiter(lockPath());
    QVERIFY(!waiter.tryLock());
    ::kill(pid_t(holder.processId()), SIGKILL);
    QVERIFY(holder.waitForFinished(5000));
    // The result is kept and checked only after the child is killed, as a failed check here would
    // leave its "sleep 600" running.
    const bool obtained = waiter.lock(5s);
    if (childPid > 0)
        ::kill(pid_t(childPid), SIGKILL);
    QVERIFY(obtained);
}

void TestFileLock::lockFileIsPrivate()
{
    FileLock lock(lockPath());
    QVERIFY(lock.open());
    struct stat st {
    };
    QCOMPARE(::stat(lockPath().c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void TestFileLock::contentIsReadableWithoutTheLock()
{
    FileLock lock(lockPath());
    QVERIFY(!lock.replaceContent("1\n")); // only the holder writes
    QVERIFY(lock.tryLock());
    QVERIFY(lock.replaceContent("12345\n"));
    QVERIFY(lock.replaceContent("42\n")); // shorter text replaces, no left-overs
    // Reads by path alone while the lock is still held, so a reader needs no lock.
    QCOMPARE(FileLock::readContent(lockPath()), std::string("42\n"));
    QCOMPARE(FileLock::readContent(lockPath() + ".missing"), std::string());
}

void TestFileLock::missingFolderFailsClearly()
{
    FileLock lock((m_dir->path() + QStringLiteral("/no/such/folder.lock")).toStdString());
    QVERIFY(!lock.open());
    QCOMPARE(lock.lastError(), ENOENT);
    QVERIFY(!lock.tryLock());
    QVERIFY(!lock.lock(10ms));
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"

/*
 * Exercises a named signal that is set through one object and waited for through another, in the
 * same process, in a second thread or in a helper process. Sets do not add up: however many came
 * before, one wait takes them all and the next one times out. init() builds the name that a test's
 * objects share and cleanup() unlinks it, so a pending set cannot reach the next data row. The
 * later tests look at the file behind the signal: where it lies, its mode and owner, and which
 * files are refused in its place.
 */
#include "ProbeProcess.h"
#include "platform/NamedSignal.h"
#include "platform/RuntimeDir.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using kxplatform::NamedSignal;
using kxplatform::runtimeDir;
using namespace std::chrono_literals;

class TestNamedSignal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void setsCountOnce_data();
    void setsCountOnce();
    void pileUpOfRacingSettersCountsOnce();
    void waitTimesOutWhenNotSet();
    void resetClearsPendingSet();
    void setFromOtherProcessWakesWaiter();
    void unlimitedWaitWakesOnSet();
    void setSurvivesSetterClosing();
    void nameNormalisation_data();
    void nameNormalisation();
    void livesInThePrivateRuntimeFolder();
    void refusesAFileItDidNotMake_data();
    void refusesAFileItDidNotMake();

private:
    // The name shared by init(), the test and cleanup(). With no prefix in the environment and
    // process 1234, setsCountOnce() gets "/kx460test.signal.setsCountOnce.1234". The rows of one
    // test share it, so each row relies on the clean-up after the row before.
    std::string m_name;
};

void TestNamedSignal::init()
{
    // The sandbox prefix makes the name unique to this test run, and the
    // sandbox's clean-up removes what is left.
    m_name = "/"
        + qEnvironmentVariable("KX460_DEVICE_PREFIX", QStringLiteral("kx460test")).toStdString()
        + ".signal." + QTest::currentTestFunction() + "." + std::to_string(::getpid());
}

void TestNamedSignal::cleanup()
{
    NamedSignal::unlink(m_name);
}

void TestNamedSignal::setsCountOnce_data()
{
    QTest::addColumn<int>("sets");
    QTest::newRow("one set") << 1;
    QTest::newRow("two sets") << 2;
    QTest::newRow("ten sets") << 10;
}

// Setter and waiter are separate objects that have only the name in common. With ten sets, the
// first wait succeeds and clears the signal, and the second must run out after 20 ms.
void TestNamedSignal::setsCountOnce()
{
    QFETCH(int, sets);
    NamedSignal setter(m_name);
    NamedSignal waiter(m_name);
    QVERIFY(setter.open());
    QVERIFY(waiter.open());
    for (int i = 0; i < sets; ++i)
        QVERIFY(setter.set());
    QVERIFY(waiter.isSet());
    QVERIFY(waiter.wait(1s));
    QVERIFY(!waiter.isSet());
    QVERIFY(!waiter.wait(20ms));
}

void TestNamedSignal::pileUpOfRacingSettersCountsOnce()
{
    // Two setters that both saw 0 post twice.
    NamedSignal waiter(m_name);
    QVERIFY(waiter.open());
    NamedSignal racer(m_name);
    for (int i = 0; i < 3; ++i)
        QVERIFY(racer.postUnconditionally());
    // Three posts are pending here, one more than the race needs. This wait must use up all of
    // them, or the 20 ms wait below would succeed on a left-over.
    QVERIFY(waiter.wait(1s));
    QVERIFY(!racer.isSet());
    QVERIFY(!waiter.wait(20ms));
}

void TestNamedSignal::waitTimesOutWhenNotSet()
{
    NamedSignal waiter(m_name);
    QVERIFY(!waiter.wait(50ms));
    QVERIFY(!waiter.wait(0ms));
    QVERIFY(waiter.isOpen()); // the first wait opened it
}

void TestNamedSignal::resetClearsPendingSet()
{
    NamedSignal signal(m_name);
    // Nothing has called open() on this object, so set() must open the signal by itself, as wait()
    // does in waitTimesOutWhenNotSet().
    QVERIFY(signal.set());
    signal.reset();
    QVERIFY(!signal.isSet());
    QVERIFY(!signal.wait(20ms));
}

void TestNamedSignal::setFromOtherProcessWakesWaiter()
{
    NamedSignal waiter(m_name);
    QVERIFY(waiter.open());
    QProcess setter;
    setter.start(probeProgram(), {QStringLiteral("set-signal"), QString::fromStdString(m_name)});
    QVERIFY(setter.waitForFinished(5000));
    QCOMPARE(setter.exitCode(), 0);
    // The helper has already exited when this wait begins, so the set must be kept in the signal
    // and not depend on a waiter being there.
    QVERIFY(waiter.wait(5s));
}

void TestNamedSignal::unlimitedWaitWakesOnSet()
{
    NamedSignal waiter(m_name);
    QVERIFY(waiter.open());
    std::atomic<bool> woke{false};
    // A negative limit means waiting without end. The flag is atomic because the thread writes it,
    // and it is read only after join().
    std::thread thread([&] { woke = waiter.wait(-1ms); });
    // Gives the thread time to be blocked in wait() before the set. If it is slower, the set stays
    // pending and the wait still returns.
    std::this_thread::sleep_for(50ms);
    NamedSignal setter(m_name);
    QVERIFY(setter.set());
    thread.join();
    QVERIFY(woke);
}

void TestNamedSignal::setSurvivesSetterClosing()
{
    {
        // The inner block destroys the only open object before the waiter exists, so the set has
        // to outlive all users of the signal.
        NamedSignal setter(m_name);
        QVERIFY(setter.set());
    }
    NamedSignal waiter(m_name);
    QVERIFY(waiter.wait(1s));
}

void TestNamedSignal::nameNormalisation_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no slash") << "com.varnak.kx460.event"
                              << "/com.varnak.kx460.event";
    QTest::newRow("one slash") << "/a.b"
                               << "/a.b";
    QTest::newRow("several leading slashes") << "///a.b"
                                             << "/a.b";
    QTest::newRow("inner slash") << "/a/b/c"
                                 << "/a_b_c";
}

// Leading slashes shrink to one and inner slashes become underscores, so the result has a single
// slash, at its start.
void TestNamedSignal::nameNormalisation()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(NamedSignal::normalisedName(given.toStdString())), expected);
}

void TestNamedSignal::livesInThePrivateRuntimeFolder()
{
    NamedSignal signal(m_name);
    QVERIFY(signal.set());
    const std::string path = NamedSignal::filePath(m_name);
    // The comparison includes the slash after the folder, so a neighbour whose name merely begins
    // the same, such as "/run/ab" beside "/run/a", does not pass.
    QCOMPARE(path.substr(0, runtimeDir().size() + 1), runtimeDir() + "/");
    struct stat st {
    };
    // lstat does not follow a symbolic link, so a link to a regular file would fail the next
    // check.
    QCOMPARE(::lstat(path.c_str(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(st.st_uid, ::geteuid());
}

// What stands under the signal's name and was not made by a signal of this
// user is refused, never used: a wait then fails instead of waking on
// somebody else's sets.
void TestNamedSignal::refusesAFileItDidNotMake_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("kind"); // "file", "link", "folder"
    QTest::newRow("open to others") << QByteArray() << 0666 << "made";
    QTest::newRow("readable by the group") << QByteArray() << 0640 << "made";
    QTest::newRow("empty file") << QByteArray() << 0600 << "file";
    QTest::newRow("file of another kind") << QByteArray(64, 'x') << 0600 << "file";
    QTest::newRow("symbolic link to a good signal") << QByteArray() << 0600 << "link";
    QTest::newRow("folder") << QByteArray() << 0700 << "folder";
}

void TestNamedSignal::refusesAFileItDidNotMake()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(QString, kind);
    const std::string path = NamedSignal::filePath(m_name);
    const std::string other = m_name + ".other";
    // Starts from a real signal and changes only its mode, so the mode alone must cause the
    // refusal. The object is closed again at the end of this block.
    if (kind == QLatin1String("made")) {
        NamedSignal made(m_name);
        QVERIFY(made.open());
        QCOMPARE(::chmod(path.c_str(), mode_t(mode)), 0);
    } else if (kind == QLatin1String("file")) {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(::chmod(path.c_str(), mode_t(mode)), 0);
    } else if (kind == QLatin1String("link")) {
        // The link's target is a signal that would open under its own name, which leaves the link
        // as the only ground for refusal.
        NamedSignal target(other);
        QVERIFY(target.open());
        QCOMPARE(::symlink(NamedSignal::filePath(other).c_str(), path.c_str()), 0);
    } else {
        QCOMPARE(::mkdir(path.c_str(), mode_t(mode)), 0);
    }

    NamedSignal signal(m_name);
    QVERIFY(!signal.open());
    QVERIFY(!signal.errorText().empty());
    QVERIFY(!signal.set());
    QVERIFY(!signal.wait(0ms));
    ::rmdir(path.c_str());
    // cleanup() unlinks only m_name, so the link's target is removed here. The rmdir before it is
    // for the folder row, as unlinking does not remove a folder.
    NamedSignal::unlink(other);
}

QTEST_GUILESS_MAIN(TestNamedSignal)
#include "tst_namedsignal.moc"

/*
 * Starts real programs as separate processes and checks how a second start finds the first, hands
 * over its argument and ends. The programs come from the folder in KX460_BIN_DIR, and each test
 * runs once with the probe and once with the editor. A test can't look inside these processes, so
 * it judges them by their log lines and by how they exit. The first instance has to report that it
 * is listening before a second one is started, otherwise the two would race for the lock and the
 * socket.
 */
#include "InstanceProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Cross-process: the real start-up code, in the editor itself and in a small
// stand-in (instance-probe) that runs the same start-up around a plain window.
// A second start ends on the reply; without an argument it ends at once. The
// bound below only tells "ended on its own" from "ran into the 10 s limit".
constexpr int kEndsAtOnceMs = 5000;
// Longer than the 10 s limit named above, so a second start that runs into its limit is still seen
// to end. It also serves as the time allowed for a program to come up.
constexpr int kForwardLimitMs = 15000;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void forwardsScenePathWhole_data();
    void forwardsScenePathWhole();
    void forwardedMissingFileOpensNothing_data();
    void forwardedMissingFileOpensNothing();
    void secondWithoutArgumentEndsAtOnce_data();
    void secondWithoutArgumentEndsAtOnce();
    void copyUnderAnotherPathRunsAsFirst_data();
    void copyUnderAnotherPathRunsAsFirst();
    void restartAfterCrashTakesOverSocket_data();
    void restartAfterCrashTakesOverSocket();

private:
    void addPrograms();
    QString program();
    bool startFirst(InstanceProcess &first, const QString &path);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSingleInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Has to be called before other columns are added: rows are filled in column order, and
// PROGRAM_ROWS puts the program name first.
void TestSingleInstance::addPrograms()
{
    QTest::addColumn<QString>("programName");
}

// Reads the current data row, so it works only in tests whose data function called addPrograms().
// With the variable unset, the result would be a path in the root folder, such as
// "/instance-probe".
QString TestSingleInstance::program()
{
    QFETCH(QString, programName);
    return qEnvironmentVariable("KX460_BIN_DIR") + QLatin1Char('/') + programName;
}

// Returns true only once the log shows the socket is open. From then on a second start can reach
// this instance.
bool TestSingleInstance::startFirst(InstanceProcess &first, const QString &path)
{
    if (!first.start(path, {}))
        return false;
    return first.waitForLine(QStringLiteral("kx460.instance: listening at"), kForwardLimitMs);
}

// The arguments are appended as written, so they bring their own leading <<. With none, a row
// holds just the program name. It expands to two full statements, so it takes no semicolon and
// can't be the body of an if without braces.
#define PROGRAM_ROWS(...)                                                                          \
    QTest::newRow("probe") << QStringLiteral("instance-probe") __VA_ARGS__;                        \
    QTest::newRow("editor") << QStringLiteral("ctrldesk-kx460") __VA_ARGS__;

// A macro because QVERIFY2 returns from the function it stands in: here that ends the test, while
// in a helper it would end only the helper.
#define START_FIRST(first)                                                                         \
    QVERIFY2(startFirst(first, program()),                                                         \
             qPrintable(QStringLiteral("first instance did not listen:\n") + (first).output()))

void TestSingleInstance::forwardsScenePathWhole_data()
{
    addPrograms();
    QTest::addColumn<QString>("argument"); // as given to the second start
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<QString>("scene"); // the file, relative to the temporary folder
    // The double space in the name shows whether the path travels as one piece; joining and
    // splitting arguments at blanks would lose it.
    PROGRAM_ROWS(<< "%1/my scenes/Live  Set 1.kx460" << QString() << "my scenes/Live  Set 1.kx460")
    // A relative path means the second start's folder, not the first's.
    QTest::newRow("probe, relative") << QStringLiteral("instance-probe") << "Live  Set 1.kx460"
                                     << "my scenes"
                                     << "my scenes/Live  Set 1.kx460";
    QTest::newRow("editor, relative") << QStringLiteral("ctrldesk-kx460") << "Live  Set 1.kx460"
                                      << "my scenes"
                                      << "my scenes/Live  Set 1.kx460";
}

void TestSingleInstance::forwardsScenePathWhole()
{
    QFETCH(QString, argument);
    QFETCH(QString, workingFolder);
    QFETCH(QString, scene);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("my scenes")));
    const QString scenePath = m_dir->filePath(scene);
    QFile file(scenePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    argument.replace(QStringLiteral("%1"), m_dir->path());

    InstanceProcess first;
    START_FIRST(first);
    InstanceProcess second;
    // An empty working folder means that none is set for the process. For the relative rows it is
    // "my scenes", so "Live  Set 1.kx460" has to arrive with that folder in front.
    QVERIFY(second.start(program(), {argument},
                         workingFolder.isEmpty() ? QString() : m_dir->filePath(workingFolder)));
    QVERIFY2(second.waitForFinished(kForwardLimitMs), qPrintable(second.output()));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // Waits although the second start has already ended, because the first instance's output
    // reaches this process on its own time.
    QVERIFY2(first.waitForLine(QStringLiteral("kx460.instance: loadScene: ") + scenePath, 5000),
             qPrintable(first.output()));
    QVERIFY(first.isRunning());
}

void TestSingleInstance::forwardedMissingFileOpensNothing_data()
{
    addPrograms();
    PROGRAM_ROWS()
}

void TestSingleInstance::forwardedMissingFileOpensNothing()
{
    InstanceProcess first;
    START_FIRST(first);
    // Only a name, as no file is made. The second start still has to exit with 0, since it is the
    // first instance that rejects the path.
    const QString missing = m_dir->filePath(QStringLiteral("gone.kx460"));
    InstanceProcess second;
    QVERIFY(second.start(program(), {missing}));
    QVERIFY(second.waitForFinished(kForwardLimitMs));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(
        first.waitForLine(QStringLiteral("ignored a path that names no file: ") + missing, 5000),
        qPrintable(first.output()));
    // Checked after the "ignored" line has arrived. Asked earlier, the absence of a loadScene line
    // would prove nothing.
    QVERIFY(!first.hasLine(QStringLiteral("loadScene:")));
}

void TestSingleInstance::secondWithoutArgumentEndsAtOnce_data()
{
    addPrograms();
    PROGRAM_ROWS()
}

void TestSingleInstance::secondWithoutArgumentEndsAtOnce()
{
    InstanceProcess first;
    START_FIRST(first);
    InstanceProcess second;
    QVERIFY(second.start(program(), {}));
    // 5 s is half of the 10 s limit, so a second start that sat waiting for it would still be
    // running here.
    QVERIFY2(second.waitForFinished(kEndsAtOnceMs), "the second start waited for its time limit");
    QCOMPARE(second.exitCode(), 0);
    // Without X11 nobody can raise the first window from outside: it is
    // contacted and raises itself; nothing is opened.
    QVERIFY(first.waitForLine(QStringLiteral("contacted by a second instance"), 5000));
    QVERIFY(!first.hasLine(QStringLiteral("loadScene:")));
    QVERIFY(first.isRunning());
}

void TestSingleInstance::copyUnderAnotherPathRunsAsFirst_data()
{
    addPrograms();
    PROGRAM_ROWS()
}

void TestSingleInstance::copyUnderAnotherPathRunsAsFirst()
{
    InstanceProcess first;
    START_FIRST(first);
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("other install")));
    // Keeps the program's file name, so the two installations differ only in their folder.
    const QString copy =
        m_dir->filePath(QStringLiteral("other install/") + QFileInfo(program()).fileName());
    QVERIFY(QFile::copy(program(), copy));

    InstanceProcess other;
    QVERIFY(other.start(copy, {}));
    // A first instance of its own, listening on its own socket.
    QVERIFY2(other.waitForLine(QStringLiteral("kx460.instance: listening at"), kForwardLimitMs),
             qPrintable(other.output()));
    QVERIFY(other.isRunning());

    // Each installation receives only what a second start of its own forwards.
    InstanceProcess second;
    QVERIFY(second.start(program(), {}));
    QVERIFY(second.waitForFinished(kEndsAtOnceMs));
    QVERIFY(first.waitForLine(QStringLiteral("contacted by a second instance"), 5000));
    InstanceProcess secondOfCopy;
    QVERIFY(secondOfCopy.start(copy, {}));
    // Has to end within the short bound as well, which it can do only if the copy's own first
    // instance is there to answer.
    QVERIFY(secondOfCopy.waitForFinished(kEndsAtOnceMs));
    QVERIFY(other.waitForLine(QStringLiteral("contacted by a second instance"), 5000));
    // There were two second starts, one per installation. A count of 2 would mean that the copy's
    // start had reached this instance too.
    QCOMPARE(first.countLinesContaining(QStringLiteral("contacted by a second instance")), 1);
}

void TestSingleInstance::restartAfterCrashTakesOverSocket_data()
{
    addPrograms();
    PROGRAM_ROWS()
}

void TestSingleInstance::restartAfterCrashTakesOverSocket()
{
    {
        // The block ends this process before the next one starts. With the lock still held, the
        // next start would be a second instance and never get as far as the socket.
        InstanceProcess crashed;
        START_FIRST(crashed);
        crashed.kill(); // leaves the socket file and frees the lock
    }
    InstanceProcess first;
    // Not START_FIRST, because the test has to see the removal as well. The old file must go
    // before the new socket can be bound, so the log is checked in that order.
    QVERIFY(first.start(program(), {}));
    QVERIFY2(
        first.waitForLine(QStringLiteral("kx460.instance: removed stale socket"), kForwardLimitMs),
        qPrintable(first.output()));
    QVERIFY(first.waitForLine(QStringLiteral("kx460.instance: listening at"), 5000));
}

// The windows belong to the started programs, so this process itself gets by with a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

// Another account on the computer, made for the test and removed again, tries
// what a local attacker would: it squats the POSIX semaphores the hand-over
// signals once lived in and posts them, it tries to create files in this
// user's runtime folder, and it makes the shared fallback runtime folder first
// (mode 0777) and holds a lock there. None of it blocks or triggers this
// user's hand-over, and the fallback it made is not used. Needs root (as CI
// runs) to create the account; skipped otherwise.

#include "ArbitrationRecorder.h"

#include "app/InstanceLock.h"
#include "device/ArbitrationNames.h"
#include "device/CEventImp.h"
#include "device/CPJEvent.h"
#include "device/CPJSwitcherLow.h"
#include "platform/NamedSignal.h"
#include "platform/PlatformNames.h"
#include "platform/RuntimeDir.h"
#include "platform/UserAccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <semaphore.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString probeProgram()
{
    return qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/platform-probe");
}

} // namespace

class TestOtherUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void cannotTriggerTheHandOver();
    void cannotEnterTheRuntimeFolder();
    void cannotTakeOverTheFallbackFolder();

private:
    // Starts `program` as the other user; it stays tracked until cleanup().
    QProcess *startAsOther(const QString &program, const QStringList &arguments);
    // Runs it to its end; its output.
    QByteArray runAsOther(const QString &program, const QStringList &arguments);

    QString m_user;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    QList<QProcess *> m_processes;
};

void TestOtherUser::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root to create a second user; skipped");
    const QString useradd =
        QStandardPaths::findExecutable(QStringLiteral("useradd"), {"/usr/sbin", "/sbin"});
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (useradd.isEmpty() || setpriv.isEmpty())
        QSKIP("useradd or setpriv missing; skipped");
    QVERIFY(QFileInfo::exists(probeProgram()));
    m_user = QStringLiteral("kx460t%1").arg(::getpid());
    QProcess add;
    add.start(useradd,
              {"--no-create-home", "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin",
               "--user-group", m_user});
    QVERIFY(add.waitForFinished(20000));
    QVERIFY2(add.exitCode() == 0, add.readAllStandardError().constData());
    const auto account = kxplatform::userNamed(m_user.toStdString());
    QVERIFY(account);
    m_uid = account->uid;
    m_gid = account->gid;
    QVERIFY(m_uid != 0);
}

void TestOtherUser::cleanup()
{
    for (QProcess *process : std::as_const(m_processes)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        delete process;
    }
    m_processes.clear();
}

void TestOtherUser::cleanupTestCase()
{
    cleanup();
    if (m_user.isEmpty() || m_uid == 0)
        return;
    const QString userdel =
        QStandardPaths::findExecutable(QStringLiteral("userdel"), {"/usr/sbin", "/sbin"});
    QProcess del;
    del.start(userdel, {"--force", m_user});
    del.waitForFinished(20000);
    QVERIFY2(!kxplatform::userNamed(m_user.toStdString()), "the test user is still there");
}

QProcess *TestOtherUser::startAsOther(const QString &program, const QStringList &arguments)
{
    auto *process = new QProcess;
    m_processes << process;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QStringLiteral("/"));
    process->start(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                               QStringLiteral("--regid=%1").arg(m_gid),
                               QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
                       + arguments);
    return process;
}

QByteArray TestOtherUser::runAsOther(const QString &program, const QStringList &arguments)
{
    QProcess *process = startAsOther(program, arguments);
    if (!process->waitForFinished(10000))
        return "<no end>";
    return process->readAllStandardOutput().trimmed();
}

// The other user posts, every 50 ms, semaphores under the names the
// hand-over signals once had in /dev/shm. This user's holder is never asked
// to give the device up; a request of this user's still is at once.
void TestOtherUser::cannotTriggerTheHandOver()
{
    const std::string prefix =
        qEnvironmentVariable("KX460_DEVICE_PREFIX", QStringLiteral("kx460test")).toStdString()
        + ".otheruser";
    ArbitrationRecorder recorder;
    auto switcher = std::make_unique<CPJSwitcherLow>(prefix);
    auto *handler = new CMySwitchHandler(&ArbitrationRecorder::callback, &recorder, prefix);
    recorder.setHandler(handler);
    switcher->attach(handler);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.codes().value(0), 2, 5000);

    QList<QProcess *> squatters;
    for (const std::string &event :
         {ArbitrationNames::requestEvent(prefix), ArbitrationNames::acknowledgementEvent(prefix)}) {
        QProcess *squatter = startAsOther(
            probeProgram(),
            {"squat-semaphore", QString::fromStdString(kxplatform::signalName(event))});
        QVERIFY(squatter->waitForReadyRead(5000));
        QCOMPARE(squatter->readLine().trimmed(), QByteArray("squatting"));
        squatters << squatter;
    }
    // Two seconds of posts: 40 chances.
    QTest::qWait(2000);
    QCOMPARE(recorder.codes(), QList<int>{2});

    CPJEvent request;
    QVERIFY(request.create(ArbitrationNames::requestEvent(prefix), false));
    request.set();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.codes().size() >= 3, 5000);
    QCOMPARE(recorder.codes().mid(0, 3), (QList<int>{2, 3, 4}));
    switcher.reset();
    for (QProcess *squatter : squatters)
        squatter->kill();
    for (const std::string &event :
         {ArbitrationNames::requestEvent(prefix), ArbitrationNames::acknowledgementEvent(prefix)})
        ::sem_unlink(kxplatform::signalName(event).c_str());
}

void TestOtherUser::cannotEnterTheRuntimeFolder()
{
    const std::string prefix = "kx460.otheruser.enter";
    CPJEvent request;
    QVERIFY(request.create(ArbitrationNames::requestEvent(prefix), false));
    const QString signalFile = QString::fromStdString(kxplatform::NamedSignal::filePath(
        kxplatform::signalName(ArbitrationNames::requestEvent(prefix))));
    QVERIFY(QFileInfo::exists(signalFile));
    const QString runtime = QString::fromStdString(kxplatform::runtimeDir());
    QCOMPARE(runAsOther(probeProgram(), {"try-open", signalFile}), QByteArray("refused"));
    QCOMPARE(runAsOther(probeProgram(), {"try-open", runtime + QStringLiteral("/planted.lock")}),
             QByteArray("refused"));
    QVERIFY(!QFileInfo::exists(runtime + QStringLiteral("/planted.lock")));
    kxplatform::NamedSignal::unlink(kxplatform::signalName(ArbitrationNames::requestEvent(prefix)));
}

// Without XDG_RUNTIME_DIR the programs fall back to <TMPDIR>/runtime-<user>.
// The other user makes it first, open to all, and holds this user's instance
// lock inside: this user refuses the folder and starts as first instance in a
// private one.
void TestOtherUser::cannotTakeOverTheFallbackFolder()
{
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const auto me = kxplatform::userWithId(::geteuid());
    QVERIFY(me);
    const QString squatted =
        shared.path() + QStringLiteral("/runtime-") + QString::fromStdString(me->name);
    runAsOther(QStringLiteral("/bin/mkdir"), {"-m", "0777", squatted});
    QVERIFY(QFileInfo(squatted).isDir());
    QVERIFY(QFileInfo(squatted).ownerId() == m_uid);

    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QString program = QStringLiteral("/opt/kx460/ctrldesk-kx460");
    const QString lockName = QString::fromStdString(
        kxplatform::fileNameFor(InstanceLock::installationKey(program), ".lock"));
    QProcess *holder =
        startAsOther(probeProgram(), {"hold-lock", squatted + QLatin1Char('/') + lockName});
    QVERIFY(holder->waitForReadyRead(5000));
    QCOMPARE(holder->readLine().trimmed(), QByteArray("locked"));

    const QString chosen = QString::fromStdString(kxplatform::runtimeDir());
    InstanceLock lock(program);
    const InstanceLock::State state = lock.acquire();
    const QString problem = QString::fromStdString(kxplatform::runtimeDirProblem());
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);

    QVERIFY2(!chosen.isEmpty() && !chosen.startsWith(squatted), qPrintable(chosen));
    QVERIFY2(problem.contains(squatted), qPrintable(problem));
    QCOMPARE(QFileInfo(chosen).ownerId(), ::geteuid());
    QCOMPARE(state, InstanceLock::State::First);
    QVERIFY(!lock.lockFilePath().startsWith(squatted));
}

QTEST_GUILESS_MAIN(TestOtherUser)
#include "tst_otheruser.moc"

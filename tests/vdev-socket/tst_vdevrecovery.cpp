// The component when the device service goes away and comes back, and when
// none runs at all: reports of the device gone and present, the addresses that
// differ afterwards, and the service started on demand.

#include "DriverClient.h"
#include "RecordingObserver.h"
#include "VdevDaemon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace kxdriver;

namespace {

// The daemon's pid as text, from the file named like the socket plus ".pid". The result is -1 when
// the file cannot be opened and 0 when its text is no number; processExists() takes both as no
// process.
qint64 pidFromFile()
{
    QFile f(VdevDaemon::socketPath() + QStringLiteral(".pid"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().trimmed().toLongLong();
}

bool processExists(qint64 pid)
{
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// The "stat" field `index` (1-based, as in proc(5)) of a process.
qint64 statField(qint64 pid, int index)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Field 2, the command name in parentheses, may hold spaces or parentheses itself, so the
    // split starts two characters after the last ')'. The first piece is then field 3, and field 6
    // is found at index 3. Fields 1 and 2 cannot be asked for this way.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return index - 3 < fields.size() ? fields.at(index - 3).toLongLong() : -1;
}

// The state letter, field 3 of the same file, or 0 when the process is gone.
char processState(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const qsizetype at = stat.lastIndexOf(')') + 2;
    return at < stat.size() ? stat.at(at) : '\0';
}

QString linkTarget(const QString &path)
{
    char buffer[4096];
    // readlink() writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer - 1);
    return n < 0 ? QString() : QString::fromLocal8Bit(buffer, int(n));
}

} // namespace

class TestVdevRecovery : public QObject
{
    Q_OBJECT

private slots:
    void restartReportsGonePresentAndDifferences();
    void serviceStartedLaterIsReportedPresent();
    void autostartRunsADetachedDaemon();
};

void TestVdevRecovery::restartReportsGonePresentAndDifferences()
{
    auto first = std::make_unique<VdevDaemon>();
    QVERIFY(first->start());
    // Declared before the client and so destroyed after it: a failed check returns early and skips
    // the Unadvise calls at the end.
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.memory()->QueryState(), 1);
    int32_t defaultFader = 0;
    QCOMPARE(client.memory()->GetParamDefault(16, &defaultFader, nullptr, 2), kOk);
    // Moves two addresses away from a fresh daemon's values: 16/2 to 30 below its default, 11/2 to
    // 0 where the default is 1. 20/2 is watched too but keeps its value, so the restart must not
    // report it.
    QCOMPARE(client.memory()->SetParam(16, 2, defaultFader - 30, 0, 0, 1), kOk);
    QCOMPARE(client.memory()->SetParam(11, 2, 0, 0, 0, 1), kOk);
    QCOMPARE(client.memory()->AdviseParam(16, 2, &observer), kOk);
    QCOMPARE(client.memory()->AdviseParam(11, 2, &observer), kOk);
    QCOMPARE(client.memory()->AdviseParam(20, 2, &observer), kOk);
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    // Drops the reports of the setup, so the journal searched below starts with the stop.
    observer.clear();

    QVERIFY(first->stop());
    QTRY_VERIFY(observer.saw("status 2 0"));
    QCOMPARE(client.memory()->QueryState(), 0);
    QVERIFY(client.device()->IsDeviceMissing() != 0);
    QVERIFY(client.memory()->QueryCount() < 0);
    QCOMPARE(client.memory()->SetParam(20, 2, 1, 0, 0, 1), kErrNoService);
    QCOMPARE(client.value(16, 2), defaultFader - 30); // reads still answer from the mirror

    // A fresh device: everything at its defaults.
    auto second = std::make_unique<VdevDaemon>();
    QVERIFY(second->start());
    QTRY_VERIFY(observer.saw(QStringLiteral("param 16 2 %1").arg(defaultFader)));
    QTRY_VERIFY(observer.saw("param 11 2 1"));
    const QStringList journal = observer.journal();
    const qsizetype present = journal.indexOf("status 2 1");
    // indexOf() gives -1 for a missing entry, which would pass as "before" in the two order checks
    // that follow.
    QVERIFY2(present >= 0, qPrintable(journal.join(", ")));
    QVERIFY(present < journal.indexOf(QStringLiteral("param 16 2 %1").arg(defaultFader)));
    QVERIFY(present < journal.indexOf("param 11 2 1"));
    QVERIFY2(!journal.join(',').contains("param 20 2"),
             "an address that did not differ was reported");
    QCOMPARE(client.memory()->QueryState(), 1);
    QCOMPARE(client.device()->IsDeviceMissing(), 0);
    QCOMPARE(client.value(16, 2), defaultFader);
    QCOMPARE(client.memory()->SetParam(16, 2, 5, 0, 0, 1), kOk);
    // Read back through runCtl() instead of this client's mirror, to show that the write reached
    // the second daemon.
    QCOMPARE(runCtl({"get", "16", "2"}).out.trimmed(), QStringLiteral("5"));

    client.memory()->UnadviseParam(16, 2, &observer);
    client.memory()->UnadviseParam(11, 2, &observer);
    client.memory()->UnadviseParam(20, 2, &observer);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevRecovery::serviceStartedLaterIsReportedPresent()
{
    // A daemon left running would answer the client at once and void the checks for an absent
    // service.
    QVERIFY(!VdevDaemon::answers());
    RecordingObserver observer;
    DriverClient client(1000);
    QVERIFY(client.isValid());
    QVERIFY(client.initializeStatus() < 0); // nothing answers, and autostart is off
    QCOMPARE(client.memory()->QueryState(), 0);
    QVERIFY(client.device()->IsDeviceMissing() != 0);
    QVERIFY(client.memory()->Attach() < 0);
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);

    VdevDaemon daemon;
    QVERIFY(daemon.start());
    QTRY_VERIFY(observer.saw("status 2 1"));
    QCOMPARE(client.memory()->QueryState(), 1);
    QCOMPARE(client.memory()->Attach(), kOk);
    // The device stays present here; the switched-on fault alone makes Attach() fail.
    QCOMPARE(runCtl({"fault", "attach", "on"}).exitCode, 0);
    QVERIFY(client.memory()->Attach() < 0);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevRecovery::autostartRunsADetachedDaemon()
{
    QVERIFY(!VdevDaemon::answers());
    // Lets the client below start a daemon by itself. The variable is "0" again before the last
    // checks, so those run with autostart off.
    qunsetenv("KX460_VDEV_AUTOSTART");
    // A descriptor without close-on-exec: the daemon must not inherit it.
    int pipeFds[2];
    QCOMPARE(::pipe(pipeFds), 0);
    struct stat pipeStat {
    };
    // Both ends of a pipe share one inode number, which /proc shows as "pipe:[number]"; the loop
    // over the daemon's descriptors searches for it.
    QCOMPARE(::fstat(pipeFds[0], &pipeStat), 0);

    qint64 pid = -1;
    {
        // The enclosing block destroys this client before the checks after it, which need the
        // daemon to live on alone.
        DriverClient client;
        QVERIFY(client.isValid());
        QCOMPARE(client.initializeStatus(), kOk);
        QVERIFY(VdevDaemon::answers());
        QCOMPARE(client.memory()->QueryState(), 1);
        QCOMPARE(client.device()->IsDeviceMissing(), 0);
        pid = pidFromFile();
        QVERIFY(processExists(pid));
    }
    qputenv("KX460_VDEV_AUTOSTART", "0");
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);

    // For a vanished process statField() gives -1, which would pass here, but the comparison of
    // field 7 with 0 would then fail.
    QVERIFY(statField(pid, 6) != ::getsid(0)); // a session of its own
    QCOMPARE(statField(pid, 7), 0);            // without a controlling terminal
    QVERIFY(statField(pid, 4) != ::getpid());  // not our child: it outlives us
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // Links to pipes, sockets and devices are listed as system entries, so the filter needs
    // QDir::System.
    for (const QString &name : fds.entryList(QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = linkTarget(fds.filePath(name));
        if (name.toInt() <= 2)
            QCOMPARE(target, QStringLiteral("/dev/null"));
        QVERIFY2(!target.contains(QStringLiteral("pipe:[%1]").arg(pipeStat.st_ino)),
                 "the daemon inherited a descriptor of the program");
    }
    // It keeps serving after the client that started it is gone.
    QVERIFY(VdevDaemon::answers());
    QCOMPARE(runCtl({"quit"}).exitCode, 0);
    // An ended daemon can stay in /proc as a zombie until its parent collects it, so state Z
    // counts as gone.
    QTRY_VERIFY(!processExists(pid) || processState(pid) == 'Z');
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestVdevRecovery)
#include "tst_vdevrecovery.moc"

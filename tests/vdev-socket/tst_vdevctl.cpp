// kx460-vdevctl and the daemon's command line: usage errors, no daemon, the
// dump format, the state file, one daemon per socket.

#include "DeviceModel.h"
#include "ParamTable.h"

#include "DriverClient.h"
#include "VdevDaemon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kxdriver;

// Runs the kx460-vdevctl tool and the kx460-vdev daemon as separate processes and judges them by
// exit code, standard output and standard error. The tests expect 0 for success, 1 when no daemon
// answers or a request is refused, and 2 for a wrong command line. The daemons meet on the one
// path of VdevDaemon::socketPath(), so a daemon must be gone before the next test or scope starts
// its own. The state file tests restart daemons on one file in a temporary directory and compare
// what the next one holds, after a quit, a SIGTERM and a SIGKILL.
class TestVdevCtl : public QObject
{
    Q_OBJECT

private slots:
    void wrongCommandPrintsUsage_data();
    void wrongCommandPrintsUsage();
    void noDaemonIsAClearFailure();
    void setGetAndDump();
    void namesFollowTheText();
    void stateFileRoundTrip();
    void stateFileFollowsChangesThroughAKill();
    void damagedStateFileIsRefusedAndKept();
    void staleTemporariesAreRemovedAtStart();
    void oneDaemonPerSocket();
    void staleSocketIsReplaced();
};

void TestVdevCtl::wrongCommandPrintsUsage_data()
{
    // Each row is the argument list after the program name. The rows cover a missing or unknown
    // command, too few or too many arguments, and arguments of the wrong kind or range.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"explode"};
    QTest::newRow("plug with an argument") << QStringList{"plug", "now"};
    QTest::newRow("rate not supported") << QStringList{"rate", "32000"};
    QTest::newRow("rate not a number") << QStringList{"rate", "fast"};
    QTest::newRow("phantom group 4") << QStringList{"phantom", "4", "on"};
    QTest::newRow("phantom maybe") << QStringList{"phantom", "1", "maybe"};
    QTest::newRow("fault without attach") << QStringList{"fault", "on"};
    QTest::newRow("signal channel 28") << QStringList{"signal", "28", "off"};
    QTest::newRow("sine without level") << QStringList{"signal", "3", "sine"};
    QTest::newRow("sine level not a number") << QStringList{"signal", "3", "sine", "loud"};
    QTest::newRow("get without channel") << QStringList{"get", "16"};
    QTest::newRow("set value not a number") << QStringList{"set", "16", "0", "x"};
    // Ids are 16 bits wide, at most 65535. Cut to 16 bits, 70000 would become 4464, another id, so
    // the number has to be refused before it is narrowed.
    QTest::newRow("set id too large") << QStringList{"set", "70000", "0", "1"};
    QTest::newRow("log with another option") << QStringList{"log", "--all"};
    QTest::newRow("dump with another option") << QStringList{"dump", "--name"};
    // The option is known but stands in the wrong place: it is accepted after the address, as in
    // "get 50 0 --names".
    QTest::newRow("get with names first") << QStringList{"get", "--names", "16", "0"};
    QTest::newRow("names alone") << QStringList{"--names"};
}

void TestVdevCtl::wrongCommandPrintsUsage()
{
    QFETCH(QStringList, args);
    // A daemon is running, so a failure for want of one (exit code 1) cannot be mixed up with the
    // usage error (2).
    VdevDaemon daemon;
    QVERIFY(daemon.start());
    const CtlRun run = runCtl(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("usage: kx460-vdevctl"), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestVdevCtl::noDaemonIsAClearFailure()
{
    // A daemon left over from an earlier test would answer the get below and hide the failure
    // under test.
    QVERIFY(!VdevDaemon::answers());
    const CtlRun run = runCtl({"get", "16", "0"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("no virtual KX460 answers at " + VdevDaemon::socketPath()),
             qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestVdevCtl::setGetAndDump()
{
    VdevDaemon daemon;
    QVERIFY(daemon.start());
    QCOMPARE(runCtl({"set", "16", "9", "90"}).exitCode, 0);
    QCOMPARE(runCtl({"get", "16", "9"}).out, QStringLiteral("90\n"));
    // 500 is a well-formed number, so this is no usage error: the value lies above the fader's
    // maximum of 127 and the refusal gives exit code 1, not 2.
    const CtlRun refused = runCtl({"set", "16", "9", "500"});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains("out of range"));
    QCOMPARE(runCtl({"get", "16", "9"}).out, QStringLiteral("90\n"));

    const QStringList lines = runCtl({"dump"}).out.split('\n', Qt::SkipEmptyParts);
    // One line per address of the model. The output ends in a newline, whose empty last piece
    // SkipEmptyParts drops; otherwise the count would be one too high.
    QCOMPARE(lines.size(), int(kxvdev::DeviceModel::allAddresses().size()));
    std::string text;
    // The text is taken from the model, so that this test pins only the layout of a line: id,
    // channel, value, text.
    QVERIFY(kxvdev::DeviceModel::toText(16, 9, 90, &text) >= 0);
    QVERIFY(lines.contains(QStringLiteral("16 9 90 %1").arg(QString::fromStdString(text))));
    // Only the first three fields are counted, because the text after them may hold spaces itself.
    for (const QString &line : lines)
        QVERIFY2(line.section(' ', 0, 2).split(' ').size() == 3, qPrintable(line));
}

void TestVdevCtl::namesFollowTheText()
{
    VdevDaemon daemon;
    QVERIFY(daemon.start());
    QCOMPARE(runCtl({"set", "50", "0", "103"}).exitCode, 0);
    // Value 2 is chosen because its text contains a space, which the check further down relies on.
    QCOMPARE(runCtl({"set", "56", "0", "2"}).exitCode, 0);

    // Nothing is written between the two dumps, so line i of one can be compared with line i of
    // the other.
    const QStringList plain = runCtl({"dump"}).out.split('\n', Qt::SkipEmptyParts);
    const CtlRun named = runCtl({"dump", "--names"});
    QCOMPARE(named.exitCode, 0);
    const QStringList lines = named.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), plain.size());
    // Plain lines carry no name; a named line is the plain one, a tab, the name.
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(!plain[i].contains('\t'), qPrintable(plain[i]));
        const QStringList parts = lines[i].split('\t');
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0], plain[i]);
        // The name is looked up by id alone, so all channels of a parameter carry the same one.
        const int id = plain[i].section(' ', 0, 0).toInt();
        QCOMPARE(parts[1],
                 QString::fromStdString(kxvdev::ParamTable::name(static_cast<uint16_t>(id))));
    }
    QVERIFY(lines.contains(QStringLiteral("50 0 103 0.00\tMix 3 master fader")));
    // This test never sets 16 0: 103 is the value a fresh daemon starts with.
    QVERIFY(lines.contains(QStringLiteral("16 0 103 0.00\tMix 1 fader")));
    // A text with spaces stays whole before the tab.
    std::string routing;
    QVERIFY(kxvdev::DeviceModel::toText(56, 0, 2, &routing) >= 0);
    QVERIFY(QString::fromStdString(routing).contains(' '));
    QVERIFY(lines.contains(
        QStringLiteral("56 0 2 %1\tline out 1/2 source").arg(QString::fromStdString(routing))));

    // With --names a get prints value, text, a tab and the name; without it just the value. Id and
    // channel are not repeated in either form.
    QCOMPARE(runCtl({"get", "50", "0", "--names"}).out,
             QStringLiteral("103 0.00\tMix 3 master fader\n"));
    QCOMPARE(runCtl({"get", "50", "0"}).out, QStringLiteral("103\n"));
    // The arguments are well formed but no parameter answers at 15 0, so the exit code is 1 and
    // not even a name is printed.
    const CtlRun missing = runCtl({"get", "15", "0", "--names"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.out.isEmpty());
}

void TestVdevCtl::stateFileRoundTrip()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("kx460.state");
    {
        // The inner scope ends this daemon's object before the next one is started on the same
        // socket and state file.
        VdevDaemon daemon({"--state", state});
        QVERIFY(daemon.start());
        QCOMPARE(runCtl({"set", "48", "0", "77"}).exitCode, 0);
        QCOMPARE(runCtl({"rate", "88200"}).exitCode, 0);
        QCOMPARE(runCtl({"quit"}).exitCode, 0);
        // The exit code is valid only once the process has ended, and the checks on the file below
        // need the last save to be over.
        QVERIFY(daemon.process().waitForFinished(10000));
        QCOMPARE(daemon.process().exitCode(), 0);
    }
    QVERIFY(QFileInfo(state).size() > 0);
    // The mask keeps just the two read bits for group and others. Mode 0600 leaves nothing, while
    // 0640 would leave ReadGroup and fail.
    QCOMPARE(QFileInfo(state).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    {
        VdevDaemon daemon({"--state", state});
        QVERIFY(daemon.start());
        QCOMPARE(runCtl({"get", "48", "0"}).out, QStringLiteral("77\n"));
        // The sample rate is no parameter address, so it is read back through the driver's device
        // interface.
        DriverClient client;
        QVERIFY(client.isValid());
        int32_t hz = 0;
        QCOMPARE(client.device()->GetSampleRate(&hz), kOk);
        QCOMPARE(hz, 88200);
        // A new value, so that the third daemon's answer tells this save from the first one, which
        // stored 77.
        QCOMPARE(runCtl({"set", "48", "0", "78"}).exitCode, 0);
        QVERIFY(daemon.stop()); // SIGTERM saves too
    }
    VdevDaemon daemon({"--state", state});
    QVERIFY(daemon.start());
    QCOMPARE(runCtl({"get", "48", "0"}).out, QStringLiteral("78\n"));
    // No temporary files left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kx460.state"});
}

// The value a state file holds for an address, or INT32_MIN when the file
// cannot be read as a device state.
static int storedValue(const QString &path, uint16_t id, uint16_t channel)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return INT32_MIN;
    const QByteArray data = f.readAll();
    // The file is read with the model class in the test's own process, so the result shows what is
    // on disk and not what the daemon holds in memory.
    kxvdev::DeviceModel model;
    int32_t value = 0;
    // INT32_MIN equals none of the values the callers wait for, so a polling caller simply tries
    // again after a failed read.
    if (!model.loadState(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()))
        || model.get(id, channel, &value) < 0)
        return INT32_MIN;
    return value;
}

void TestVdevCtl::stateFileFollowsChangesThroughAKill()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("kx460.state");
    // Round 0 starts without a file and stores 70 and 20. Round 1 must find these and stores 71
    // and 21, which round 2 must find. The changing values show that each round's save replaced
    // the one before.
    for (int round = 0; round < 3; ++round) {
        VdevDaemon daemon({"--state", state});
        QVERIFY(daemon.start());
        if (round > 0) {
            // What the killed daemon held a moment before it died.
            QCOMPARE(runCtl({"get", "48", "0"}).out.trimmed().toInt(), 70 + round - 1);
            QCOMPARE(runCtl({"get", "16", "5"}).out.trimmed().toInt(), 20 + round - 1);
        }
        // One change from the device side, one from a driver client.
        QCOMPARE(runCtl({"set", "48", "0", QString::number(70 + round)}).exitCode, 0);
        {
            DriverClient client;
            QVERIFY(client.isValid());
            QCOMPARE(client.memory()->SetParam(16, 5, 20 + round, 0, 0, 1), kOk);
            // SetParam returns before the daemon has handled the write, so the daemon is asked
            // until it shows the value.
            QTRY_COMPARE(runCtl({"get", "16", "5"}).out.trimmed().toInt(), 20 + round);
        }
        // Both reach the file shortly, while the daemon runs on.
        QTRY_VERIFY_WITH_TIMEOUT(storedValue(state, 48, 0) == 70 + round
                                     && storedValue(state, 16, 5) == 20 + round,
                                 3000);
        daemon.kill(); // SIGKILL: no chance to save on the way out
    }
    // Each kill came after both values could be read from the file, so the directory must hold the
    // state file alone, with no temporary beside it.
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(left, QStringList{"kx460.state"});
}

void TestVdevCtl::damagedStateFileIsRefusedAndKept()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("kx460.state");
    QFile f(state);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a device state");
    // Closing writes out Qt's buffer; the daemon must find the text on disk when it starts.
    f.close();
    VdevDaemon daemon({"--state", state});
    // The daemon must give up rather than start with default values, since its next save would
    // replace the file.
    QVERIFY(!daemon.start());
    QTRY_COMPARE(daemon.process().state(), QProcess::NotRunning);
    QCOMPARE(daemon.process().exitCode(), 1);
    QVERIFY(!VdevDaemon::answers());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("this is not a device state"));
}

void TestVdevCtl::staleTemporariesAreRemovedAtStart()
{
    // What daemons killed during a save leave beside the state file, and
    // files that only look alike.
    QTemporaryDir dir;
    const QString state = dir.filePath("kx460.state");
    // A temporary's name is the state file's name, a dot and exactly six letters or digits.
    const QStringList stale = {"kx460.state.AbC123", "kx460.state.zz09ZZ"};
    // The first four miss that pattern: three characters, seven, a hyphen, another file's name.
    // Held01 fits it and is spared only because of the lock taken below.
    const QStringList others = {"kx460.state.bak", "kx460.state.AbC1234", "kx460.state.AbC12-",
                                "other.state.AbC123", "kx460.state.Held01"};
    for (const QString &name : stale + others) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("half a state");
    }
    // The directory and the symbolic link have matching names too, but only regular files may be
    // removed.
    QVERIFY(QDir(dir.path()).mkdir("kx460.state.Dir001"));
    QVERIFY(QFile::link(dir.filePath("other.state.AbC123"), dir.filePath("kx460.state.Link01")));
    // A save under way in another daemon holds its temporary.
    QFile held(dir.filePath("kx460.state.Held01"));
    // The lock belongs to this open file and ends when it is closed, so held has to stay open
    // until the listing has been compared.
    QVERIFY(held.open(QIODevice::ReadOnly));
    QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    VdevDaemon daemon({"--state", state});
    QVERIFY(daemon.start());
    QCOMPARE(runCtl({"get", "16", "0"}).exitCode, 0); // serving: the start is over
    // The state file itself is not expected yet: nothing has changed since the start, and it
    // appears with the save in daemon.stop().
    QStringList expected = others + QStringList{"kx460.state.Dir001", "kx460.state.Link01"};
    expected.sort();
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             expected);
    QVERIFY(daemon.stop());
    QVERIFY(QFileInfo::exists(state));
}

void TestVdevCtl::oneDaemonPerSocket()
{
    VdevDaemon first;
    QVERIFY(first.start());
    struct stat st {
    };
    // The mask 0777 strips the file type from st_mode. Mode 0600 keeps other users from connecting
    // to the daemon.
    QCOMPARE(::stat(QFile::encodeName(VdevDaemon::socketPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));

    VdevDaemon second;
    // The process is started directly, because it is meant to fail. Separate channels let its
    // error message be read from standard error.
    second.process().setProcessChannelMode(QProcess::SeparateChannels);
    second.process().start(VdevDaemon::binary("kx460-vdev"), {});
    QVERIFY(second.process().waitForFinished(10000));
    QCOMPARE(second.process().exitCode(), 1);
    QVERIFY(second.process().readAllStandardError().contains("already running"));
    QCOMPARE(runCtl({"get", "16", "0"}).exitCode, 0); // the first one still serves
}

void TestVdevCtl::staleSocketIsReplaced()
{
    // What a crashed daemon leaves: a socket file nobody listens on.
    const QByteArray path = QFile::encodeName(VdevDaemon::socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zeroed and at most all but its last byte is filled, so the path stays terminated
    // whatever its length.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    // bind() creates the socket file, and closing the descriptor does not remove it. Without
    // listen() a connection attempt is refused.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(VdevDaemon::socketPath()));
    // The file exists but nobody answers. That is what tells this case from oneDaemonPerSocket(),
    // where the second daemon has to give way.
    QVERIFY(!VdevDaemon::answers());

    VdevDaemon daemon;
    QVERIFY(daemon.start());
    QCOMPARE(runCtl({"get", "16", "0"}).exitCode, 0);
    QVERIFY(daemon.stop());
    QVERIFY(!QFileInfo::exists(VdevDaemon::socketPath())); // removed on the way out
}

QTEST_GUILESS_MAIN(TestVdevCtl)
#include "tst_vdevctl.moc"

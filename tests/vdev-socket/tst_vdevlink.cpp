// The driver component against a real kx460-vdev over its socket: what one
// client writes reaches every client, observers run on the component's own
// thread, device-side events arrive as status reports, meters stream.

#include "DriverClient.h"
#include "RecordingObserver.h"
#include "VdevDaemon.h"

#include "device/DriverTypes.h"
#include "device/TaskBuffer.h"

#include <QTest>
#include <QThread>

#include <memory>

using namespace kxdriver;

// Checks the driver component's client side against a live daemon, which init() starts afresh for
// every test and every data row. Writes go through a DriverClient, travel over the socket and come
// back as observer reports on a thread of the component, so the tests poll for a report instead of
// expecting it at once. Values read from a client come from its mirror, while runCtl() asks the
// daemon itself; comparing the two shows whether both sides agree. Observers are registered first,
// then the change is made, and they are unregistered before they go out of scope.
class TestVdevLink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesReachEveryClient();
    void readAfterWriteAndObserverThread();
    void refusedWriteRollsBack();
    void badWriteChangesNothing_data();
    void badWriteChangesNothing();
    void deviceSideEvents_data();
    void deviceSideEvents();
    void commandsAnswerWithStatus();
    void meterFrameCarriesAdatB1AtWords36And37();
    void commandLogShowsWhatTheEditorSent();
    void snapshotRecallIsReported();
    void effectPatchIsReported();
    void textsComeFromTheDevice();

private:
    std::unique_ptr<VdevDaemon> m_daemon;
};

// Qt Test calls this before each test function and again before each data row, so an unplugged
// device or a changed rate does not carry over. If the check fails, the test function is skipped.
void TestVdevLink::init()
{
    m_daemon = std::make_unique<VdevDaemon>();
    QVERIFY(m_daemon->start());
}

// Runs after a failed test as well. The clients are local to the test functions, so they are gone
// before the daemon is.
void TestVdevLink::cleanup()
{
    m_daemon.reset();
}

void TestVdevLink::writesReachEveryClient()
{
    // Declared before the clients and so destroyed after them: if a check fails and returns early,
    // the observers still exist while the clients shut down.
    RecordingObserver seenByA, seenByB;
    DriverClient a, b;
    QVERIFY(a.isValid() && b.isValid());
    QCOMPARE(a.initializeStatus(), kOk);
    QCOMPARE(a.memory()->AdviseParam(16, 3, &seenByA), kOk);
    QCOMPARE(b.memory()->AdviseParam(16, 3, &seenByB), kOk);
    // The count covers both clients, which shows that they share one device.
    QCOMPARE(a.memory()->QueryCount(), 2);

    QCOMPARE(a.memory()->SetParam(16, 3, 90, 0, 0, 1), kOk);
    QTRY_VERIFY(seenByB.saw("param 16 3 90"));
    QTRY_VERIFY(seenByA.saw("param 16 3 90")); // the writer hears its own write
    QCOMPARE(b.value(16, 3), 90);

    QCOMPARE(b.memory()->SetParam(16, 3, 40, 0, 0, 1), kOk);
    QTRY_VERIFY(seenByA.saw("param 16 3 40"));
    QCOMPARE(a.value(16, 3), 40);
    // The tool asks the daemon, so this compares the device's own value with the clients' mirrors.
    QCOMPARE(runCtl({"get", "16", "3"}).out.trimmed(), QStringLiteral("40"));

    // A person at the device is heard like any client.
    QCOMPARE(runCtl({"set", "16", "3", "12"}).exitCode, 0);
    QTRY_VERIFY(seenByA.saw("param 16 3 12"));
    QTRY_VERIFY(seenByB.saw("param 16 3 12"));

    a.memory()->UnadviseParam(16, 3, &seenByA);
    b.memory()->UnadviseParam(16, 3, &seenByB);
}

void TestVdevLink::readAfterWriteAndObserverThread()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.memory()->AdviseParam(48, 0, &observer), kOk);
    for (int32_t v : {10, 11, 12, 100}) {
        QCOMPARE(client.memory()->SetParam(48, 0, v, 0, 0, 1), kOk);
        QCOMPARE(client.value(48, 0), v); // no waiting: the mirror has it already
    }
    // Only the last value is waited for; the reports of 10, 11 and 12 may still be on their way
    // when the loop ends.
    QTRY_VERIFY(observer.saw("param 48 0 100"));
    const QSet<Qt::HANDLE> threads = observer.threads();
    // Exactly one thread, and not the caller's: an observer need not expect two calls at once, but
    // must guard what it shares with the program's thread.
    QCOMPARE(threads.size(), 1);
    QVERIFY(!threads.contains(QThread::currentThreadId()));
    client.memory()->UnadviseParam(48, 0, &observer);
}

void TestVdevLink::refusedWriteRollsBack()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    // Sets the value that the rollback below has to bring back.
    QCOMPARE(client.memory()->SetParam(20, 5, 70, 0, 0, 1), kOk);
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    QCOMPARE(client.memory()->AdviseParam(20, 5, &observer), kOk);

    QCOMPARE(runCtl({"unplug"}).exitCode, 0);
    // Waits until the client has heard of the unplugging; IsDeviceMissing() answers from what has
    // arrived so far.
    QTRY_VERIFY(observer.saw("status 2 0"));
    QVERIFY(client.device()->IsDeviceMissing() != 0);
    // The echo of the first write reads "param 20 5 70" too. With the journal emptied here, the
    // same line further down can only come from the rollback.
    observer.clear();

    // The write leaves without waiting; the unplugged device refuses it: the
    // mirror takes the old value back and the observers hear of it.
    QCOMPARE(client.memory()->SetParam(20, 5, 10, 0, 0, 1), kOk);
    QTRY_VERIFY(observer.saw("param 20 5 70"));
    QCOMPARE(client.value(20, 5), 70);
    // The device kept 70 as well, so mirror and device agree again.
    QCOMPARE(runCtl({"get", "20", "5"}).out.trimmed(), QStringLiteral("70"));

    QCOMPARE(runCtl({"plug"}).exitCode, 0);
    QTRY_VERIFY(observer.saw("status 2 1"));
    QCOMPARE(client.device()->IsDeviceMissing(), 0);
    client.memory()->UnadviseParam(20, 5, &observer);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevLink::badWriteChangesNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown id") << 999 << 0 << 1 << int(kErrUnknownAddress);
    // Id 2 exists, but not on channel 12. An address is the pair of id and channel, so the error
    // is the same as for an unknown id.
    QTest::newRow("phase on a digital channel") << 2 << 12 << 1 << int(kErrUnknownAddress);
    QTest::newRow("fader channel beyond 27") << 16 << 28 << 1 << int(kErrUnknownAddress);
    // One above the fader's maximum of 127, the limit that textsComeFromTheDevice() reads back.
    QTest::newRow("fader above its range") << 16 << 0 << 128 << int(kErrOutOfRange);
    QTest::newRow("pan below its range") << 21 << 0 << -17 << int(kErrOutOfRange);
    // The address is known and 1 is a valid value for it, but only the device side may change it,
    // as the "phantom 2 on" row of deviceSideEvents() does.
    QTest::newRow("phantom power from a client") << 81 << 0 << 1 << int(kErrReadOnly);
}

void TestVdevLink::badWriteChangesNothing()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(int, value);
    QFETCH(int, status);
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    // The result is not checked, because some rows name an address that does not exist.
    client.memory()->AdviseParam(uint16_t(id), uint16_t(channel), &observer);
    const int32_t before = client.value(uint16_t(id), uint16_t(channel));
    // The whole dump is compared, so a bad write that landed on some other address would show up
    // too.
    const QString dumpBefore = runCtl({"dump"}).out;

    // The error comes back from SetParam itself. A refusal by an unplugged device is different:
    // there the call returns kOk and the rollback follows later.
    QCOMPARE(client.memory()->SetParam(uint16_t(id), uint16_t(channel), value, 0, 0, 1), status);
    QCOMPARE(client.value(uint16_t(id), uint16_t(channel)), before);
    QCOMPARE(runCtl({"dump"}).out, dumpBefore);
    // A good write afterwards is the first report the observer gets.
    RecordingObserver marker;
    client.memory()->AdviseParam(16, 1, &marker);
    QCOMPARE(client.memory()->SetParam(16, 1, 5, 0, 0, 1), kOk);
    QTRY_VERIFY(marker.saw("param 16 1 5"));
    // That a report is missing can't be waited for. The marker's report gives a point by which one
    // for the earlier bad write would have come.
    QVERIFY(observer.journal().isEmpty());
    client.memory()->UnadviseParam(16, 1, &marker);
    client.memory()->UnadviseParam(uint16_t(id), uint16_t(channel), &observer);
}

void TestVdevLink::deviceSideEvents_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("missing");
    // An unplugged device keeps its rate, so 48000 is expected here too.
    QTest::newRow("unplug") << QStringList{"unplug"} << "status 2 0" << 48000 << 1;
    QTest::newRow("rate 96000") << QStringList{"rate", "96000"} << "status 3 96000" << 96000 << 0;
    QTest::newRow("rate 44100") << QStringList{"rate", "44100"} << "status 3 44100" << 44100 << 0;
    // Phantom power is reported as a parameter (id 81, channel 2), not as a status, and leaves the
    // rate and the presence of the device alone.
    QTest::newRow("phantom 2 on") << QStringList{"phantom", "2", "on"} << "param 81 2 1" << 48000
                                  << 0;
}

void TestVdevLink::deviceSideEvents()
{
    QFETCH(QStringList, command);
    QFETCH(QString, report);
    QFETCH(int, rate);
    QFETCH(int, missing);
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.device()->IsDeviceMissing(), 0);
    // The observer registers for status and for parameter 81 2 in every row, since the row decides
    // which of the two brings the report.
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    QCOMPARE(client.memory()->AdviseParam(81, 2, &observer), kOk);

    QCOMPARE(runCtl(command).exitCode, 0);
    QTRY_VERIFY(observer.saw(report));
    QVERIFY(!observer.threads().contains(QThread::currentThreadId()));
    int32_t hz = 0;
    // Any status that is not an error will do, because this also runs with the device unplugged.
    QVERIFY(client.device()->GetSampleRate(&hz) >= 0);
    QCOMPARE(hz, rate);
    QCOMPARE(client.device()->IsDeviceMissing() != 0, missing != 0);
    client.memory()->UnadviseParam(81, 2, &observer);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevLink::commandsAnswerWithStatus()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    // kOk only says that the command was accepted; the version texts come later, with the status
    // report waited for below.
    QCOMPARE(client.device()->SendCommand(kCmdRequestVersions, nullptr, 0), kOk);
    QTRY_VERIFY(observer.saw("status 1 0"));
    const QStringList versions = observer.versionTexts();
    QCOMPARE(versions.size(), 3);
    for (const QString &v : versions)
        QVERIFY2(v.startsWith('V') && v.contains('.'), qPrintable(v));

    QCOMPARE(client.device()->SendCommand(kCmdStoreCompleted, nullptr, 0), kOk);
    QTRY_VERIFY(observer.saw("status 0 0"));
    // A command number the driver does not know is refused by the call itself and brings no report
    // to wait for.
    QCOMPARE(client.device()->SendCommand(77, nullptr, 0), kErrInvalidArg);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevLink::meterFrameCarriesAdatB1AtWords36And37()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    // Each channel takes two words of the frame, level then peak. Channel 18 is at 2 * 18 = 36 and
    // 37, and the silent channel 16, checked below, at 32 and 33.
    QCOMPARE(runCtl({"signal", "18", "sine", "-20"}).exitCode, 0);
    QCOMPARE(client.device()->AdviseMeter(&observer), kOk);
    QCOMPARE(client.device()->Begin(), kOk);
    // -20 dBFS: round(8192 + 102.4 * -20) = 6144, level and (held) peak.
    QTRY_VERIFY(observer.lastFrame()[36] == 6144 && observer.lastFrame()[37] == 6144);
    // One copy of the frame, so that both words checked next come from the same one while new
    // frames keep arriving.
    const auto frame = observer.lastFrame();
    QCOMPARE(frame[32], 0u); // SPDIF A1 (parameter channel 16) has no signal
    QCOMPARE(frame[33], 0u);
    QVERIFY(!observer.threads().contains(QThread::currentThreadId()));

    // Command 13 stops the stream until Begin().
    QCOMPARE(client.device()->SendCommand(kCmdOpenSession, nullptr, 0), kOk);
    // The daemon is asked, because a client cannot tell a stopped stream from a frame that is
    // merely late.
    QTRY_VERIFY(runCtl({"clients"}).out.contains("meters off"));
    QCOMPARE(client.device()->End(), kOk);
    client.device()->UnadviseMeter(&observer);
}

void TestVdevLink::commandLogShowsWhatTheEditorSent()
{
    DriverClient client;
    QVERIFY(client.isValid());
    // Cleared after the client has connected, so that nothing logged while connecting stands
    // before the expected lines.
    QCOMPARE(runCtl({"log", "--clear"}).exitCode, 0);
    QCOMPARE(runCtl({"log"}).out, QString());
    static const uint8_t identify[] = "EDITOR\n1.0.4";
    QCOMPARE(client.device()->SendCommand(kCmdOpenSession, nullptr, 0), kOk);
    // sizeof counts the terminating null: 6 letters, the newline, 5 characters and the null make
    // 13, the size logged as "command 11 13".
    QCOMPARE(client.device()->SendCommand(kCmdIdentify, identify, sizeof identify), kOk);
    QCOMPARE(client.device()->SendCommand(kCmdResync, nullptr, 0), kOk);
    QCOMPARE(client.device()->SendCommand(kCmdRequestVersions, nullptr, 0), kOk);
    QCOMPARE(client.memory()->SetParam(71, 0, 2, 0, 0, 1), kOk);
    QCOMPARE(client.memory()->SetParam(70, 0, 2, 0, 0, 1), kOk);
    // One call becomes four writes, the same channel of ids 16 to 19, and the log shows each of
    // them.
    QCOMPARE(client.memory()->SetParamAllMixes(16, 4, 99, 1), kOk);
    // Here the id stays 3 and the channel runs from 0 to 7, which gives eight log lines.
    QCOMPARE(client.memory()->SetParamAllChannels(3, 1, 1), kOk); // HPF on: analog inputs only
    QCOMPARE(runCtl({"set", "16", "4", "1"}).exitCode, 0);        // device side: not a client write

    const QStringList expected{
        "command 13 0", "command 11 13", "command 12 0", "command 9 0", "set 71 0 2", "set 70 0 2",
        "set 16 4 99",  "set 17 4 99",   "set 18 4 99",  "set 19 4 99", "set 3 0 1",  "set 3 1 1",
        "set 3 2 1",    "set 3 3 1",     "set 3 4 1",    "set 3 5 1",   "set 3 6 1",  "set 3 7 1"};
    QCOMPARE(runCtl({"log"}).out.split('\n', Qt::SkipEmptyParts), expected);
    // The newline between name and version in the identify text is shown as a space.
    QVERIFY(runCtl({"clients"}).out.contains("\"EDITOR 1.0.4\""));
}

void TestVdevLink::snapshotRecallIsReported()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.memory()->SetParam(16, 7, 60, 0, 0, 1), kOk);
    TaskBuffer<uint8_t> block;
    uint32_t size = 0;
    QCOMPARE(client.memory()->GetSnapshot(block.out(), &size, 0), kOk);
    QVERIFY(block && size > 0);
    // A copy of its own, which can be sent back later and altered without touching the block the
    // driver returned.
    const QByteArray saved(reinterpret_cast<const char *>(block.get()), int(size));

    // Moves the value away from the stored 60; without a difference the recall would have nothing
    // to change or report here.
    QCOMPARE(client.memory()->SetParam(16, 7, 20, 0, 0, 1), kOk);
    QCOMPARE(client.memory()->AdviseParam(16, 7, &observer), kOk);
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    QCOMPARE(client.memory()->SetSnapshot(reinterpret_cast<const uint8_t *>(saved.constData()),
                                          uint32_t(saved.size()), 1),
             kOk);
    QCOMPARE(client.value(16, 7), 60); // the changes arrived before the answer
    QTRY_VERIFY(observer.saw("param 16 7 60"));
    QTRY_VERIFY(observer.saw("status 0 0"));

    QByteArray corrupt = saved;
    // An exclusive or with a nonzero number is sure to change the byte. The length stays the same,
    // so only the content can give the damage away.
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x5a);
    QCOMPARE(client.memory()->SetSnapshot(reinterpret_cast<const uint8_t *>(corrupt.constData()),
                                          uint32_t(corrupt.size()), 1),
             kErrCorrupt);
    // A snapshot refused as corrupt must not have been applied, not even in part.
    QCOMPARE(client.value(16, 7), 60);
    client.memory()->UnadviseParam(16, 7, &observer);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevLink::effectPatchIsReported()
{
    RecordingObserver observer;
    DriverClient a, b;
    QVERIFY(a.isValid() && b.isValid());
    // b watches while a assigns, so the report has to travel through the device.
    QCOMPARE(b.memory()->AdviseParam(5, 3, &observer), kOk);
    // The effect must be free to begin with, or the assignment below would prove nothing.
    QCOMPARE(a.memory()->IsEffectUnavailable(0, 3), 0);
    QVERIFY(a.memory()->AssignEffect(0, 3, 0) >= 0);
    // One assignment gives exactly one report. Its value is left open here and only has to be
    // above 0, since 0 is what the address shows after the release.
    QTRY_VERIFY(observer.journal().size() == 1);
    QVERIFY(observer.journal().first().startsWith("param 5 3 "));
    QVERIFY(b.value(5, 3) > 0);
    QVERIFY(a.memory()->ReleaseEffect(0, 3) >= 0);
    QTRY_VERIFY(observer.saw("param 5 3 0"));
    b.memory()->UnadviseParam(5, 3, &observer);
}

void TestVdevLink::textsComeFromTheDevice()
{
    DriverClient client;
    QVERIFY(client.isValid());
    TaskText text;
    QCOMPARE(client.memory()->ParamToText(16, 0, 103, text.out()), kOk);
    QVERIFY(text);
    // fromUtf16() without a length reads up to the terminating null, so the driver has to end its
    // text with one.
    QCOMPARE(QString::fromUtf16(text.get()), QStringLiteral("0.00"));
    int32_t value = 0;
    // Text to the left becomes a negative value: "l3" gives -3.
    QCOMPARE(client.memory()->TextToParam(21, 0, u"l3", &value), kOk);
    QCOMPARE(value, -3);
    // A text that cannot be understood gives an error status, not some default value.
    QVERIFY(client.memory()->TextToParam(21, 0, u"sideways", &value) < 0);
    int32_t min = 0, max = 0, flag = 0;
    // The range belongs to the id; no channel is passed.
    QCOMPARE(client.memory()->GetParamRange(16, &min, &max, &flag), kOk);
    QCOMPARE(min, 0);
    QCOMPARE(max, 127);
}

QTEST_GUILESS_MAIN(TestVdevLink)
#include "tst_vdevlink.moc"

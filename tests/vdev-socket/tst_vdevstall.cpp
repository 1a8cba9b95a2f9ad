// A device service that stops answering (SIGSTOP) never holds up the thread
// that calls the component: writes return at once, calls that need an answer
// fail within their short bound, the device is reported gone within about a
// second, and once the service runs again it is reported present with the
// device's own values at every address that was written meanwhile.

#include "DriverClient.h"
#include "RecordingObserver.h"
#include "VdevDaemon.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>
#include <functional>
#include <map>
#include <memory>

using namespace kxdriver;

namespace {

constexpr int kWrites = 25;

// id channel -> value, as the device holds it.
std::map<std::pair<int, int>, int> deviceValues()
{
    std::map<std::pair<int, int>, int> values;
    const CtlRun dump = runCtl({"dump"});
    for (const QString &line : dump.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() >= 3)
            values[{f[0].toInt(), f[1].toInt()}] = f[2].toInt();
    }
    return values;
}

// The value of the last report of an address in the journal, or INT32_MIN.
int lastReport(const RecordingObserver &observer, int id, int channel)
{
    const QString prefix = QStringLiteral("param %1 %2 ").arg(id).arg(channel);
    const QStringList journal = observer.journal();
    for (auto it = journal.crbegin(); it != journal.crend(); ++it) {
        if (it->startsWith(prefix))
            return it->mid(prefix.size()).toInt();
    }
    return INT32_MIN;
}

} // namespace

class TestVdevStall : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writesReturnAtOnceAndTheDeviceComesBackWithItsValues();
    void idleLinkNoticesAStoppedService();
    void callsNeedingAnAnswerFailWithinTheirBound_data();
    void callsNeedingAnAnswerFailWithinTheirBound();

private:
    void stopDaemon() { QCOMPARE(::kill(pid_t(m_daemon->pid()), SIGSTOP), 0); }
    void resumeDaemon() { QCOMPARE(::kill(pid_t(m_daemon->pid()), SIGCONT), 0); }

    std::unique_ptr<VdevDaemon> m_daemon;
};

void TestVdevStall::init()
{
    m_daemon = std::make_unique<VdevDaemon>();
    QVERIFY(m_daemon->start());
}

void TestVdevStall::cleanup()
{
    if (m_daemon && m_daemon->pid() > 0)
        ::kill(pid_t(m_daemon->pid()), SIGCONT);
    m_daemon.reset();
}

void TestVdevStall::writesReturnAtOnceAndTheDeviceComesBackWithItsValues()
{
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    for (uint16_t ch = 0; ch < kWrites; ++ch)
        QCOMPARE(client.memory()->AdviseParam(16, ch, &observer), kOk);
    const auto before = deviceValues();

    stopDaemon();
    QElapsedTimer writing;
    writing.start();
    for (uint16_t ch = 0; ch < kWrites; ++ch)
        QCOMPARE(client.memory()->SetParam(16, ch, 10 + ch, 0, 0, 1), kOk);
    const qint64 writeMs = writing.elapsed();
    QVERIFY2(writeMs < 50,
             qPrintable(QStringLiteral("%1 writes took %2 ms").arg(kWrites).arg(writeMs)));
    // Read after write: the mirror holds what was written.
    QCOMPARE(client.value(16, 3), 13);

    QElapsedTimer gone;
    gone.start();
    QTRY_VERIFY_WITH_TIMEOUT(observer.saw("status 2 0"), 5000);
    QVERIFY2(gone.elapsed() < 2000,
             qPrintable(QStringLiteral("gone after %1 ms").arg(gone.elapsed())));
    QVERIFY(client.device()->IsDeviceMissing() != 0);
    // Refused while the device is gone, and never applied later.
    QCOMPARE(client.memory()->SetParam(16, 27, 5, 0, 0, 1), kErrNoService);

    resumeDaemon();
    QTRY_VERIFY_WITH_TIMEOUT(observer.saw("status 2 1"), 5000);
    QCOMPARE(client.device()->IsDeviceMissing(), 0);

    // Whatever the device did with the writes it never answered (a daemon
    // may take them in just before it stops), the mirror and the last report
    // of every address now hold the device's values: rolled back when the
    // link closed, or reported as different when it came back.
    const auto after = deviceValues();
    QCOMPARE(after.at({16, 27}), before.at({16, 27}));
    for (int ch = 0; ch < kWrites; ++ch) {
        const int device = after.at({16, ch});
        QCOMPARE(client.value(16, uint16_t(ch)), device);
        QTRY_COMPARE(lastReport(observer, 16, ch), device);
    }

    // And the link works as before.
    QCOMPARE(client.memory()->SetParam(16, 4, 77, 0, 0, 1), kOk);
    QTRY_COMPARE(runCtl({"get", "16", "4"}).out.trimmed(), QStringLiteral("77"));

    for (uint16_t ch = 0; ch < kWrites; ++ch)
        client.memory()->UnadviseParam(16, ch, &observer);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevStall::idleLinkNoticesAStoppedService()
{
    // Nothing is asked of the device: the heartbeat alone finds it stopped.
    RecordingObserver observer;
    DriverClient client;
    QVERIFY(client.isValid());
    QCOMPARE(client.device()->AdviseStatus(&observer), kOk);
    QTest::qWait(300);
    QVERIFY(!observer.saw("status 2 0"));

    stopDaemon();
    QElapsedTimer gone;
    gone.start();
    QTRY_VERIFY_WITH_TIMEOUT(observer.saw("status 2 0"), 5000);
    QVERIFY2(gone.elapsed() < 2000,
             qPrintable(QStringLiteral("gone after %1 ms").arg(gone.elapsed())));

    resumeDaemon();
    QTRY_VERIFY_WITH_TIMEOUT(observer.saw("status 2 1"), 5000);
    client.device()->UnadviseStatus(&observer);
}

void TestVdevStall::callsNeedingAnAnswerFailWithinTheirBound_data()
{
    QTest::addColumn<std::function<int32_t(DriverClient &)>>("request");
    using Request = std::function<int32_t(DriverClient &)>;
    QTest::newRow("snapshot") << Request([](DriverClient &c) {
        uint8_t *block = nullptr;
        uint32_t size = 0;
        return c.memory()->GetSnapshot(&block, &size, 0);
    });
    QTest::newRow("command 9") << Request(
        [](DriverClient &c) { return c.device()->SendCommand(kCmdRequestVersions, nullptr, 0); });
    QTest::newRow("attach") << Request([](DriverClient &c) { return c.memory()->Attach(); });
    QTest::newRow("effect assignment")
        << Request([](DriverClient &c) { return c.memory()->AssignEffect(0, 2, 0); });
}

void TestVdevStall::callsNeedingAnAnswerFailWithinTheirBound()
{
    QFETCH(std::function<int32_t(DriverClient &)>, request);
    DriverClient client;
    QVERIFY(client.isValid());
    QVERIFY(request(client) >= 0); // answered while the service runs

    stopDaemon();
    QElapsedTimer waited;
    waited.start();
    QVERIFY(request(client) < 0);
    QVERIFY2(waited.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(waited.elapsed())));
    // The unanswered call closed the link: the next one fails at once.
    QTRY_VERIFY(client.device()->IsDeviceMissing() != 0);
    waited.restart();
    QVERIFY(request(client) < 0);
    QVERIFY2(waited.elapsed() < 50, qPrintable(QStringLiteral("%1 ms").arg(waited.elapsed())));

    resumeDaemon();
    QTRY_VERIFY_WITH_TIMEOUT(client.device()->IsDeviceMissing() == 0, 5000);
    QVERIFY(request(client) >= 0);
}

QTEST_GUILESS_MAIN(TestVdevStall)
#include "tst_vdevstall.moc"

// The editor starting while the device service is stopped (SIGSTOP) and so
// holds its socket without answering: creating the driver objects never waits
// on the user-interface thread, the window shows "No device found." meanwhile,
// and once the service runs again the device is reported present and the views
// come free.

#include "RecordingObserver.h"
#include "VdevDaemon.h"
#include "app/AreaManager.h"
#include "app/MainWindow.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// The longest time between two turns of the event loop while it runs for `ms`.
qint64 longestEventLoopGap(int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = qMax(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(5);
    QTest::qWait(ms);
    return longest;
}

} // namespace

class TestStoppedDeviceStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void driverObjectsNeverWaitForAStoppedDevice();
    void windowShowsNoDeviceUntilTheDeviceAnswers();

private:
    void stopDevice()
    {
        QCOMPARE(::kill(pid_t(m_daemon->pid()), SIGSTOP), 0);
        m_stopped = true;
    }
    void resumeDevice()
    {
        QCOMPARE(::kill(pid_t(m_daemon->pid()), SIGCONT), 0);
        m_stopped = false;
    }

    std::unique_ptr<VdevDaemon> m_daemon;
    bool m_stopped = false;
};

void TestStoppedDeviceStart::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("KX460_BIN_DIR"))
        QSKIP("KX460_BIN_DIR is not set");
    qputenv("KX460_VDEV_AUTOSTART", "0");
    qputenv("KX460_DRIVER_LIBRARY",
            QDir(qEnvironmentVariable("KX460_BIN_DIR")).filePath("libkx460mixer.so").toLocal8Bit());
}

void TestStoppedDeviceStart::init()
{
    m_daemon = std::make_unique<VdevDaemon>();
    QVERIFY(m_daemon->start());
}

void TestStoppedDeviceStart::cleanup()
{
    if (m_stopped)
        resumeDevice();
    m_daemon.reset();
}

void TestStoppedDeviceStart::driverObjectsNeverWaitForAStoppedDevice()
{
    stopDevice();
    QElapsedTimer creating;
    creating.start();
    SetupData setup(SetupData::installedDriverFactory());
    const qint64 createMs = creating.elapsed();
    QVERIFY(setup.memoryApi() && setup.deviceApi());
    RecordingObserver observer;
    QCOMPARE(setup.deviceApi()->AdviseStatus(&observer), kxdriver::kOk);
    const auto unadvise = qScopeGuard([&] { setup.deviceApi()->UnadviseStatus(&observer); });
    QVERIFY(setup.deviceApi()->IsDeviceMissing() != 0);
    QCOMPARE(setup.memoryApi()->QueryState(), 0);

    // The link keeps trying on its own thread; the event loop turns freely.
    const qint64 gapMs = longestEventLoopGap(2500);
    qInfo("driver objects created in %lld ms with the device stopped; longest event-loop gap "
          "over the next 2.5 s: %lld ms",
          createMs, gapMs);
    QVERIFY2(createMs < 250, qPrintable(QStringLiteral("creating took %1 ms").arg(createMs)));
    QVERIFY2(gapMs < 250, qPrintable(QStringLiteral("the event loop stood %1 ms").arg(gapMs)));
    QVERIFY(setup.deviceApi()->IsDeviceMissing() != 0);

    resumeDevice();
    QTRY_VERIFY_WITH_TIMEOUT(observer.saw("status 2 1"), 5000);
    QCOMPARE(setup.deviceApi()->IsDeviceMissing(), 0);
    QCOMPARE(setup.memoryApi()->QueryState(), 1);
}

void TestStoppedDeviceStart::windowShowsNoDeviceUntilTheDeviceAnswers()
{
    stopDevice();
    QElapsedTimer building;
    building.start();
    MainWindow window(SetupData::installedDriverFactory());
    const qint64 buildMs = building.elapsed();
    qInfo("main window built in %lld ms with the device stopped", buildMs);
    QVERIFY(window.areaManager()->isNoDeviceShown());
    QTest::qWait(1500); // longer than one greeting the link waits for
    QVERIFY(window.areaManager()->isNoDeviceShown());

    resumeDevice();
    QTRY_VERIFY_WITH_TIMEOUT(!window.areaManager()->isNoDeviceShown(), 5000);
    QVERIFY(!window.areaManager()->setupData()->blind());
}

QTEST_MAIN(TestStoppedDeviceStart)
#include "tst_stoppeddevicestart.moc"

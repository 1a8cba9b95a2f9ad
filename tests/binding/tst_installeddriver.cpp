// SetupData through the program's own factory: the driver component library
// found by the loader, or none.

#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"

#include <QDir>
#include <QTest>

class TestInstalledDriver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interfaces_data();
    void interfaces();
};

void TestInstalledDriver::initTestCase()
{
    // No daemon for this test: the component must not start one.
    qputenv("KX460_VDEV_AUTOSTART", "0");
}

void TestInstalledDriver::interfaces_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("available");
    QTest::newRow("no library") << QStringLiteral("/nonexistent/libkx460mixer.so") << false;
    QTest::newRow("not a driver") << QStringLiteral("libc.so.6") << false;
    const QString bin = qEnvironmentVariable("KX460_BIN_DIR");
    QTest::newRow("built component") << QDir(bin).filePath("libkx460mixer.so") << true;
}

void TestInstalledDriver::interfaces()
{
    QFETCH(QString, library);
    QFETCH(bool, available);
    if (available && qEnvironmentVariableIsEmpty("KX460_BIN_DIR"))
        QSKIP("KX460_BIN_DIR is not set");
    qputenv("KX460_DRIVER_LIBRARY", library.toLocal8Bit());

    SetupData setup(SetupData::installedDriverFactory());
    QCOMPARE(setup.memoryApi() != nullptr, available);
    QCOMPARE(setup.deviceApi() != nullptr, available);
    if (!available) {
        // Without a driver the state still works; nothing reaches a device.
        setup.setOutputChannel(1);
        QCOMPARE(setup.outputChannel(), 1);
        QCOMPARE(setup.digitalMode(), 0);
    }
}

QTEST_GUILESS_MAIN(TestInstalledDriver)
#include "tst_installeddriver.moc"

// vqusb_cp's window against a real kx460-vdev: what a person does at the panel
// reaches the daemon (read back with kx460-vdevctl and from the state file the
// daemon writes when it ends), changes made elsewhere show in the panel, and
// a daemon that cannot be reached is reported and retried.

#include "PanelWindow.h"
#include "SignalTable.h"
#include "VdevDaemon.h"
#include "model/DeviceModel.h"
#include "protocol/BlockingClient.h"
#include "protocol/MessageReader.h"
#include "protocol/StateBlock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

int ctlGet(int id, int channel)
{
    const CtlRun run =
        runCtl({QStringLiteral("get"), QString::number(id), QString::number(channel)});
    return run.exitCode == 0 ? run.out.trimmed().toInt() : -999;
}

// A click on a check box's indicator (its centre may lie beyond its text).
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// The daemon's plug state and rate, as the protocol reports them (the
// command line has no command for either).
struct DeviceSide {
    bool plugged = true;
    int rate = 0;
};
DeviceSide deviceSide()
{
    kxproto::BlockingClient client;
    if (!client.connectTo(VdevDaemon::socketPath().toStdString(), kxproto::kRoleControl))
        return {};
    const auto reply = client.call(kxproto::MessageWriter(kxproto::kGetState));
    kxproto::StateBlock block;
    if (!reply || reply->status < 0)
        return {};
    kxproto::MessageReader in(reply->payload);
    if (!block.read(&in))
        return {};
    return {block.plugged, block.sampleRate};
}

bool ctl(const QStringList &args)
{
    return runCtl(args).exitCode == 0;
}

} // namespace

class TestVqusbCp : public QObject
{
    Q_OBJECT

private slots:
    void reportsAnUnreachableDaemonAndRetries();
    void panelActionsReachTheDaemon();
    void followsChangesMadeElsewhere();
};

void TestVqusbCp::reportsAnUnreachableDaemonAndRetries()
{
    PanelWindow window(VdevDaemon::socketPath());
    window.show();
    QTRY_VERIFY(window.statusLabel()->text().contains(QStringLiteral("cannot be reached")));
    QVERIFY(!window.isReachable());
    QVERIFY(!window.plugBox()->isEnabled());
    QVERIFY(!window.phantomBox(0)->isEnabled());

    VdevDaemon daemon;
    QVERIFY(daemon.start());
    QTRY_VERIFY(window.isReachable());
    QVERIFY(window.statusLabel()->text().startsWith(QStringLiteral("Connected")));
    QVERIFY(window.plugBox()->isEnabled());
    QVERIFY(window.plugBox()->isChecked());
    QCOMPARE(window.rateBox()->currentData().toInt(), 48000);

    // The daemon goes away and comes back: reported, then found again.
    QVERIFY(daemon.stop());
    QTRY_VERIFY(!window.isReachable());
    VdevDaemon again;
    QVERIFY(again.start());
    QTRY_VERIFY(window.isReachable());
}

void TestVqusbCp::panelActionsReachTheDaemon()
{
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("device.state"));
    VdevDaemon daemon({QStringLiteral("--state"), stateFile});
    QVERIFY(daemon.start());
    PanelWindow window(VdevDaemon::socketPath());
    window.show();
    QTRY_VERIFY(window.isReachable());

    // Phantom power of pair 5/6.
    QCOMPARE(ctlGet(81, 2), 0);
    clickBox(window.phantomBox(2));
    QTRY_COMPARE(ctlGet(81, 2), 1);
    QTRY_VERIFY(window.phantomBox(2)->isChecked());

    // Sampling rate: the last entry is 96 kHz.
    window.rateBox()->setFocus();
    QTest::keyClick(window.rateBox(), Qt::Key_End);
    QTRY_COMPARE(deviceSide().rate, 96000);
    QTRY_COMPARE(window.rateBox()->currentData().toInt(), 96000);

    // Test signals: sine at -6 dBFS on channel 3, program on the DAW return.
    SignalTable *table = window.signalTable();
    QTest::keyClick(table->kindBox(3), Qt::Key_Down);
    QCOMPARE(table->kindBox(3)->currentIndex(), int(SignalTable::Sine));
    QVERIFY(table->levelBox(3)->isEnabled());
    table->levelBox(3)->setValue(-6.0);
    QTest::keyClick(table->kindBox(SignalTable::kDawChannel), Qt::Key_End);
    QVERIFY(!table->levelBox(SignalTable::kDawChannel)->isEnabled());

    // Unplugged last: the panel sends its requests in order on one
    // connection, so once the daemon is unplugged it has had them all.
    clickBox(window.plugBox());
    QTRY_VERIFY(!deviceSide().plugged);
    QTRY_VERIFY(!window.plugBox()->isChecked());
    QVERIFY(window.plugBox()->isEnabled());

    // The daemon saves its whole state when it ends: read it back.
    QVERIFY(ctl({QStringLiteral("quit")}));
    QTRY_COMPARE(daemon.process().state(), QProcess::NotRunning);
    QFile file(stateFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    kxvdev::DeviceModel model;
    QVERIFY(model.loadState(reinterpret_cast<const uint8_t *>(bytes.constData()),
                            size_t(bytes.size())));
    QVERIFY(!model.isPlugged());
    QCOMPARE(model.sampleRate(), 96000);
    int32_t phantom = -1;
    model.get(81, 2, &phantom);
    QCOMPARE(phantom, 1);
    QCOMPARE(model.signal(3).kind, kxvdev::SignalKind::Sine);
    QCOMPARE(model.signal(3).peakDbfs, -6.0);
    QCOMPARE(model.signal(-1).kind, kxvdev::SignalKind::Program);
    QCOMPARE(model.signal(4).kind, kxvdev::SignalKind::Off);
    QTRY_VERIFY(!window.isReachable());
}

void TestVqusbCp::followsChangesMadeElsewhere()
{
    VdevDaemon daemon;
    QVERIFY(daemon.start());
    PanelWindow window(VdevDaemon::socketPath());
    window.show();
    QTRY_VERIFY(window.isReachable());

    QVERIFY(ctl({QStringLiteral("phantom"), QStringLiteral("0"), QStringLiteral("on")}));
    QVERIFY(ctl({QStringLiteral("rate"), QStringLiteral("88200")}));
    QVERIFY(ctl({QStringLiteral("unplug")}));
    QTRY_VERIFY(window.phantomBox(0)->isChecked());
    QTRY_COMPARE(window.rateBox()->currentData().toInt(), 88200);
    QTRY_VERIFY(!window.plugBox()->isChecked());

    QVERIFY(ctl({QStringLiteral("plug")}));
    QVERIFY(ctl({QStringLiteral("phantom"), QStringLiteral("0"), QStringLiteral("off")}));
    QTRY_VERIFY(window.plugBox()->isChecked());
    QTRY_VERIFY(!window.phantomBox(0)->isChecked());
}

QTEST_MAIN(TestVqusbCp)
#include "tst_vqusbcp.moc"

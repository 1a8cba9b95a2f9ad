// The remote hub against the in-process device: what clients write reaches
// the device as the editor's controls write it, and clients are told what the
// device confirmed, whoever changed it.

#include "RemoteDeviceFixture.h"

#include "device/MuteSolo.h"
#include "mixer/MixerParamMap.h"
#include "remote/RemoteHub.h"

#include <QSignalSpy>
#include <QtTest>

// Each test builds its own device and hub, with the hub declared last so that it is destroyed
// before the SetupData it was given. Writes enter through the hub and are checked on the device
// with get(); what clients see is checked with value(), which follows the device's reports.
class TstRemoteHub : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
    void textWrites_data();
    void textWrites();
    void followsTheDevice();
    void refusedWhileLocked();
    void soloSilencesTheOthers();
    void shownInputsFollowTheLayout();
};

void TstRemoteHub::writes_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("deviceValue");
    QTest::addColumn<int>("clientValue");

    QTest::newRow("fader") << "/mix/2/input/ANLG1/fader" << 90 << 17 << 0 << 90 << 90;
    // Out-of-range fader and pan numbers are accepted and limited, so the result is still Ok: 999
    // becomes 127 here, and -40 becomes -16 for the pan.
    QTest::newRow("fader above its range is clamped")
        << "/mix/1/input/ANLG2/fader" << 999 << 16 << 1 << 127 << 127;
    QTest::newRow("pan below its range is clamped")
        << "/mix/1/input/ANLG2/pan" << -40 << 21 << 1 << -16 << -16;
    // The device stores whether the input sounds, the opposite of mute: the client's 1 arrives as
    // 0 and is turned back to 1 for the client.
    QTest::newRow("mute switches the input off")
        << "/mix/3/input/ADATB2/mute" << 1 << 13 << 19 << 0 << 1;
    QTest::newRow("master mute") << "/mix/1/master/mute" << 1 << 44 << 0 << 0 << 1;
    QTest::newRow("DAW fader") << "/mix/4/daw/fader" << 60 << 36 << 0 << 60 << 60;
    // Sources count from 0, so value 2 is mix 3.
    QTest::newRow("phones 2 plays mix 3") << "/phones/2/source" << 2 << 69 << 0 << 2 << 2;
}

void TstRemoteHub::writes()
{
    QFETCH(QString, address);
    QFETCH(int, value);
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(int, deviceValue);
    QFETCH(int, clientValue);

    RemoteDeviceFixture device;
    RemoteHub hub(device.setup.get());
    const int index = hub.book().find(address);
    QVERIFY(index >= 0);
    // Connected before the write, or a report delivered during the call would be missed.
    QSignalSpy changed(&hub, &RemoteHub::valueChanged);
    QCOMPARE(hub.write(index, value), RemoteHub::WriteResult::Ok);
    QCOMPARE(device.get(id, channel), deviceValue);
    // The client is told through the device's report, not by the write.
    QTRY_VERIFY(changed.contains(QVariantList{index}));
    QCOMPARE(hub.value(index).value, clientValue);
}

void TstRemoteHub::textWrites_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fader in dB") << "/mix/1/input/ANLG1/fader"
                                 << "0"
                                 << "0.00";
    // Typed text may carry a sign and a unit or be in lower case; the hub answers in one fixed
    // form, as "+6 dB" gives "+6.00" and "l8" gives "L8".
    QTest::newRow("fader with unit") << "/mix/1/input/ANLG1/fader"
                                     << "+6 dB"
                                     << "+6.00";
    QTest::newRow("pan left 8") << "/mix/1/input/ANLG1/pan"
                                << "l8"
                                << "L8";
    QTest::newRow("mute by word") << "/mix/1/input/ANLG1/mute"
                                  << "on"
                                  << "On";
}

void TstRemoteHub::textWrites()
{
    QFETCH(QString, address);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    RemoteDeviceFixture device;
    RemoteHub hub(device.setup.get());
    const int index = hub.book().find(address);
    QCOMPARE(hub.writeText(index, typed), RemoteHub::WriteResult::Ok);
    QTRY_COMPARE(hub.value(index).text, shown);
    // The same word is no value for a fader, a pan or a mute, so each row also covers the refusal.
    QCOMPARE(hub.writeText(index, QStringLiteral("loud")), RemoteHub::WriteResult::BadValue);
}

void TstRemoteHub::followsTheDevice()
{
    RemoteDeviceFixture device;
    // Id 18 is the mix 3 fader and channel 3 is ANLG 4, the parameter looked up below. No signal
    // can announce this value, so the hub has to fetch it itself.
    device.set(18, 3, 40); // before the hub: read when it starts
    RemoteHub hub(device.setup.get());
    const int fader = hub.book().find(QStringLiteral("/mix/3/input/ANLG4/fader"));
    QCOMPARE(hub.value(fader).value, 40);

    QSignalSpy changed(&hub, &RemoteHub::valueChanged);
    device.set(18, 3, 103);
    QTRY_COMPARE(hub.value(fader).value, 103);
    // Device step 103 is 0 dB; the text has to follow the number.
    QCOMPARE(hub.value(fader).text, QStringLiteral("0.00"));
    QVERIFY(changed.contains(QVariantList{fader}));
}

void TstRemoteHub::refusedWhileLocked()
{
    RemoteDeviceFixture device;
    RemoteHub hub(device.setup.get());
    const int fader = hub.book().find(QStringLiteral("/mix/1/input/ANLG1/fader"));
    const int before = device.get(16, 0);
    device.setup->setInUseByOther(true);
    QCOMPARE(hub.write(fader, 10), RemoteHub::WriteResult::Locked);
    // A locked write must leave the device alone and not just return an error.
    QCOMPARE(device.get(16, 0), before);
    device.setup->setInUseByOther(false);
    QCOMPARE(hub.write(fader, 10), RemoteHub::WriteResult::Ok);
    QCOMPARE(device.get(16, 0), 10);
    // -1 is what find() returns for an unknown address, so a failed lookup can be passed on to
    // write() as it is.
    QCOMPARE(hub.write(-1, 10), RemoteHub::WriteResult::UnknownAddress);
    // Relies on the book listing an input's mute two places after its fader. Unlike a fader, a
    // switch refuses a number out of range and does not limit it.
    QCOMPARE(hub.write(fader + 2, 7), RemoteHub::WriteResult::BadValue); // a mute takes 0 or 1
}

void TstRemoteHub::soloSilencesTheOthers()
{
    RemoteDeviceFixture device;
    RemoteHub hub(device.setup.get());
    // Mix 2 is not the editor's selected mix: the logic writes every switch.
    const int solo = hub.book().find(QStringLiteral("/mix/2/input/ANLG3/solo"));
    QCOMPARE(hub.write(solo, 1), RemoteHub::WriteResult::Ok);
    // Solo flags and sounding switches have separate ids for each mix: 7 and 11 for mix 1, 8 and
    // 12 for mix 2. Setting one solo therefore has to rewrite the switches of the other inputs in
    // that mix.
    QCOMPARE(device.get(8, 2), 1);   // solo of ANLG 3 in mix 2
    QCOMPARE(device.get(12, 2), 1);  // ANLG 3 sounds
    QCOMPARE(device.get(12, 0), 0);  // ANLG 1 is silenced
    QCOMPARE(device.get(12, 25), 0); // and so is ADAT B8
    QCOMPARE(device.get(11, 0), 1);  // mix 1 is untouched

    // The selected mix: the switch the button would write is written too.
    const int soloMix1 = hub.book().find(QStringLiteral("/mix/1/input/ANLG1/solo"));
    QCOMPARE(hub.write(soloMix1, 1), RemoteHub::WriteResult::Ok);
    QCOMPARE(device.get(7, 0), 1);
    QCOMPARE(device.get(11, 1), 0);

    // The solo in mix 1 is still on at this point; mix 2 recovers all the same, because a solo
    // affects its own mix only.
    QCOMPARE(hub.write(solo, 0), RemoteHub::WriteResult::Ok);
    QCOMPARE(device.get(8, 2), 0);
    QCOMPARE(device.get(12, 0), 1); // released: everything sounds again
}

void TstRemoteHub::shownInputsFollowTheLayout()
{
    RemoteDeviceFixture device;
    RemoteHub hub(device.setup.get());
    QCOMPARE(hub.shownInputs().size(), 24);
    QSignalSpy layout(&hub, &RemoteHub::layoutChanged);
    device.setup->setDigitalMode(0b11); // both ports S/PDIF
    device.setup->updateDigitalLayout();
    // Checked without running the event loop: the two calls above must give exactly one signal,
    // sent before they return.
    QCOMPARE(layout.count(), 1);
    const QList<int> shown = hub.shownInputs();
    QCOMPARE(shown.size(), 12);
    // Eight analog inputs come first, then two for each S/PDIF port, 12 in all. These are input
    // indexes and not device channels: index 25 is S/PDIF A2, which the device has on channel 17.
    QCOMPARE(shown.mid(8), (QList<int>{24, 25, 26, 27}));
}

QTEST_MAIN(TstRemoteHub)
#include "tst_remotehub.moc"

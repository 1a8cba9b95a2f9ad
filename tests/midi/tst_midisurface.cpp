// A Mackie Control surface and learned controllers against the in-process
// device: what they write reaches the device through the remote hub's path
// (refused while another program holds the device), and what the surface is
// sent is what the device confirmed.

#include "../remote/RemoteDeviceFixture.h"

#include "midi/MackieProtocol.h"
#include "midi/MackieSurface.h"
#include "midi/MidiLearnTable.h"
#include "midi/MidiWritePath.h"
#include "mixer/MixerParamMap.h"
#include "remote/RemoteHub.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Sets the fields directly, without the parser, so the tests here depend on the surface and the
// table alone. Callers pass values that fit a byte.
MidiMessage message(int status, int data1, int data2)
{
    MidiMessage m;
    m.status = quint8(status);
    m.data1 = quint8(data1);
    m.data2 = quint8(data2);
    return m;
}

// Letting go is sent as a note on with velocity 0, not as a note off.
MidiMessage press(int note, bool down = true)
{
    return message(0x90, note, down ? 0x7F : 0x00);
}

// The strip goes into the channel bits, with 8 for the master, and the value is split low seven
// bits first: 8192 becomes 0x00, 0x40. value14 has to stay within 0 to 16383.
MidiMessage faderMove(int strip, int value14)
{
    return message(0xE0 | strip, value14 & 0x7F, value14 >> 7);
}

// A surface on the in-process device, with what it was sent.
struct SurfaceRig {
    // The order of these members matters: hub, writer and surface are given pointers to the ones
    // declared before them, and C++ builds members in this order and destroys them in reverse.
    RemoteDeviceFixture device;
    RemoteHub hub{device.setup.get()};
    MidiWritePath writer{device.setup.get(), &hub};
    MackieSurface surface{device.setup.get(), &hub, &writer};
    QList<QByteArray> sent;

    // The connection is made once all members exist, so whatever the surface might emit while it
    // is being built is not in the list.
    SurfaceRig()
    {
        QObject::connect(&surface, &MackieSurface::outgoing,
                         [this](const QByteArray &bytes) { sent << bytes; });
    }
    // Looks through the whole list regardless of order or number. A test that wants to prove a new
    // message has to clear the list first.
    bool wasSent(const QByteArray &bytes) const { return sent.contains(bytes); }
};

// A learn table on the in-process device.
struct LearnRig {
    // Built in the same order as SurfaceRig and for the same reason. The table holds no writer; it
    // is handed one with each message.
    RemoteDeviceFixture device;
    RemoteHub hub{device.setup.get()};
    MidiWritePath writer{device.setup.get(), &hub};
    MidiLearnTable table;
};

} // namespace

// Each test function, and each row of a table, makes a rig of its own, so banks, mixes and device
// values start afresh.
class TstMidiSurface : public QObject
{
    Q_OBJECT

private slots:
    void surfaceWrites_data();
    void surfaceWrites();
    void echoMovesTheSurface();
    void touchedFaderWaitsForRelease();
    void vpotPushCentresThePan();
    void banksMoveByEight();
    void functionKeysChooseTheMix();
    void refusedWhileAnotherProgramHoldsTheDevice();
    void metersFollowTheFrame();
    void learnedControllers_data();
    void learnedControllers();
    void learnKeepsOneTargetPerSource();
    void learnRefusedWhileLocked();
};

// Each row plays messages and names the one parameter, by id and channel, that must end up with
// the value. Some rows need an earlier key press to set the bank, the mix or the role of the
// V-pot.
void TstMidiSurface::surfaceWrites_data()
{
    QTest::addColumn<QList<MidiMessage>>("messages");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");

    QTest::newRow("fader 1 at the top")
        << QList<MidiMessage>{faderMove(0, 16383)} << 16 << 0 << 127;
    // One level step is 129 fader units, so 8192 / 129 = 63.5 is rounded to 64.
    QTest::newRow("fader 3 in the middle")
        << QList<MidiMessage>{faderMove(2, 8192)} << 16 << 2 << 64;
    QTest::newRow("master fader") << QList<MidiMessage>{faderMove(8, 0)} << 48 << 0 << 0;
    // Controller 0x11 is the second V-pot and 0x43 is three ticks to the left, so its pan goes
    // from 0 to -3.
    QTest::newRow("V-pot 2 three ticks left")
        << QList<MidiMessage>{message(0xB0, 0x11, 0x43)} << 21 << 1 << -3;
    // 0x18 + 4 is SELECT on strip 5 and controller 0x14 the V-pot of the same strip. After the
    // press its ticks go to the send, parameter 20, and no longer to the pan.
    QTest::newRow("SELECT puts the send on the V-pot")
        << QList<MidiMessage>{press(0x18 + 4), message(0xB0, 0x14, 0x05)} << 20 << 4 << 5;
    // Parameter 11 is 1 while a channel is on, so pressing MUTE writes 0.
    QTest::newRow("MUTE 4 switches input 4 off") << QList<MidiMessage>{press(0x13)} << 11 << 3 << 0;
    QTest::newRow("SOLO 1") << QList<MidiMessage>{press(0x08)} << 7 << 0 << 1;
    QTest::newRow("SOLO 1 silences the others through the mute and solo logic")
        << QList<MidiMessage>{press(0x08)} << 11 << 1 << 0;

    QTest::newRow("REC 2 is the phase") << QList<MidiMessage>{press(0x01)} << 2 << 1 << 1;
    QTest::newRow("bank right, fader 1 is ADAT A1")
        << QList<MidiMessage>{press(0x2F), faderMove(0, 0)} << 16 << 8 << 0;
    // Sixteen positions to the right the parameter channel is 18, not 16, so the strip's position
    // must be translated before the device is addressed.
    QTest::newRow("two banks right, fader 1 is ADAT B1 (parameter channel 18)")
        << QList<MidiMessage>{press(0x2F), press(0x2F), faderMove(0, 16383)} << 16 << 18 << 127;
    // After three banks strip 1 stands behind the inputs, on the DAW, whose level has a parameter
    // id of its own.
    QTest::newRow("last bank, fader 1 is the DAW")
        << QList<MidiMessage>{press(0x2F), press(0x2F), press(0x2F), faderMove(0, 0)} << 33 << 0
        << 0;
    // F1 to F4 are notes 0x36 to 0x39. F3 selects mix 3, and its level is parameter 18, two above
    // the 16 of mix 1.
    QTest::newRow("F3, then fader 1 rides mix 3")
        << QList<MidiMessage>{press(0x38), faderMove(0, 0)} << 18 << 0 << 0;
}

void TstMidiSurface::surfaceWrites()
{
    QFETCH(QList<MidiMessage>, messages);
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(int, value);
    SurfaceRig rig;
    // If the device already had the expected value, the row would pass without any write at all.
    QVERIFY(rig.device.get(id, channel) != value);
    for (const MidiMessage &m : messages) {
        rig.surface.handle(m);
        QCoreApplication::processEvents(); // the echoes, as between messages
    }
    QTRY_COMPARE(rig.device.get(id, channel), value);
}

// Changes made on the device itself, with no message from the surface, must show on its motors,
// lights, rings and text.
void TstMidiSurface::echoMovesTheSurface()
{
    SurfaceRig rig;
    rig.surface.refreshAll();
    QVERIFY(rig.wasSent(MackieProtocol::scribble(0, 0, QStringLiteral("ANLG 1"))));
    rig.sent.clear();
    // A change made elsewhere: the editor, the phone page, a scene recall.
    rig.device.set(16, 0, 50);
    QTRY_VERIFY(rig.wasSent(MackieProtocol::fader(0, MackieProtocol::toFader(50, 0, 127))));
    // The light is the inverse of the parameter: writing 0 switches input 2 off, and the MUTE
    // light 0x10 + 1 goes on.
    rig.device.set(11, 1, 0);
    QTRY_VERIFY(rig.wasSent(MackieProtocol::light(0x11, true)));
    // The id is 21, the pan of mix 1. Its maximum, 16, is ring position 11 on strip 8.
    rig.device.set(22 - 1, 7, 16);
    QTRY_VERIFY(rig.wasSent(MackieProtocol::ring(7, 11)));
    rig.device.set(2, 5, 1);
    QTRY_VERIFY(rig.wasSent(MackieProtocol::light(0x05, true)));
    // The lower row shows the device's own text for the level.
    rig.device.set(16, 0, 103);
    QTRY_VERIFY(rig.wasSent(MackieProtocol::scribble(0, 1, QStringLiteral("0.00"))));
    // A change of another mix does not move this mix's fader.
    rig.sent.clear();
    rig.device.set(17, 0, 20);
    // Runs the event loop for a moment so that a wrong echo would have arrived. Parameter 17 is
    // the level of mix 2, while the surface shows mix 1.
    QTest::qWait(50);
    QVERIFY(!rig.wasSent(MackieProtocol::fader(0, MackieProtocol::toFader(20, 0, 127))));
}

void TstMidiSurface::touchedFaderWaitsForRelease()
{
    SurfaceRig rig;
    rig.surface.handle(press(0x68)); // touch fader 1
    rig.device.set(16, 0, 40);
    // Lets the echo arrive while the fader is still held; it has to be kept back now but not
    // forgotten.
    QTest::qWait(50);
    const QByteArray confirmed = MackieProtocol::fader(0, MackieProtocol::toFader(40, 0, 127));
    QVERIFY(!rig.wasSent(confirmed)); // the motor leaves a held fader alone
    // The position is sent from within the release itself, so the check that follows needs no
    // wait.
    rig.surface.handle(press(0x68, false));
    QVERIFY(rig.wasSent(confirmed)); // and takes it to the confirmed level on release
}

void TstMidiSurface::vpotPushCentresThePan()
{
    SurfaceRig rig;
    rig.device.set(22, 3, -9);       // mix 2's pan of ANLG 4
    rig.surface.handle(press(0x37)); // F2: mix 2
    // V-pot pushes start at 0x20, so this is the fourth one. It must act on the pan of the chosen
    // mix, parameter 22, and not on 21 of mix 1.
    rig.surface.handle(press(0x23));
    QTRY_COMPARE(rig.device.get(22, 3), 0);
    // With the send on the V-pot a push changes nothing.
    rig.device.set(22, 3, 5);
    rig.device.set(20, 3, 40);
    // SELECT on strip 4 gives the V-pot the send. The push that follows must leave both alone, the
    // send it now stands for and the pan it stood for before.
    rig.surface.handle(press(0x18 + 3));
    rig.surface.handle(press(0x23));
    QTest::qWait(50);
    QCOMPARE(rig.device.get(22, 3), 5);
    QCOMPARE(rig.device.get(20, 3), 40);
}

void TstMidiSurface::banksMoveByEight()
{
    SurfaceRig rig;
    QCOMPARE(rig.surface.stripChannel(0), 0);
    rig.surface.handle(press(0x2F));
    QCOMPARE(rig.surface.bank(), 8);
    QCOMPARE(rig.surface.stripChannel(0), 8);
    QVERIFY(rig.wasSent(MackieProtocol::scribble(0, 0, QStringLiteral("ADAT A1"))));
    rig.surface.handle(press(0x2F));
    rig.surface.handle(press(0x2F));
    // Three presses reach 24, and the fourth must stay there.
    rig.surface.handle(press(0x2F)); // no bank beyond the last channel
    QCOMPARE(rig.surface.bank(), 24);
    QCOMPARE(rig.surface.stripChannel(0), MixerParamMap::kDawLeft);
    // The DAW is the last channel, so strip 2 has none: its number is -1 and its text is blanked,
    // or the old name would remain on the display.
    QCOMPARE(rig.surface.stripChannel(1), -1);
    QVERIFY(rig.wasSent(MackieProtocol::scribble(1, 0, QString())));
    rig.surface.handle(press(0x2E));
    QCOMPARE(rig.surface.bank(), 16);
    rig.surface.handle(press(0x31)); // channel right: by one
    QCOMPARE(rig.surface.stripChannel(0), 17);
    // Layout 3 shows 12 inputs: the strips follow it.
    rig.device.setup->setDigitalMode(0b11); // both ports S/PDIF: 12 inputs
    rig.device.setup->updateDigitalLayout();
    // The bank stood at 17, past the end of the shorter layout, and is drawn back to 12, where the
    // DAW now follows the twelve inputs.
    QCOMPARE(rig.surface.bank(), 12);
    QCOMPARE(rig.surface.stripChannel(0), MixerParamMap::kDawLeft);
}

void TstMidiSurface::functionKeysChooseTheMix()
{
    SurfaceRig rig;
    // Mixes count from 0 here, so F4 is mix 3. The lights of the function keys work as a group:
    // the new one goes on and the old one off.
    QCOMPARE(rig.surface.mix(), 0);
    rig.surface.handle(press(0x39)); // F4
    QCOMPARE(rig.surface.mix(), 3);
    QVERIFY(rig.wasSent(MackieProtocol::light(0x39, true)));
    QVERIFY(rig.wasSent(MackieProtocol::light(0x36, false)));
    rig.surface.handle(press(0x3A)); // F5 is no mix
    QCOMPARE(rig.surface.mix(), 3);
}

void TstMidiSurface::refusedWhileAnotherProgramHoldsTheDevice()
{
    SurfaceRig rig;
    const int before = rig.device.get(16, 0);
    rig.device.setup->setInUseByOther(true);
    // The touch comes first, as from a real hand, so that the fader counts as held until the
    // release below.
    rig.surface.handle(press(0x68));
    rig.surface.handle(faderMove(0, 0));
    rig.surface.handle(press(0x10));
    rig.surface.handle(press(0x00));
    QTest::qWait(50);
    QCOMPARE(rig.device.get(16, 0), before);
    // Neither the MUTE press nor the REC press got through: the input is still on and its phase
    // still normal.
    QCOMPARE(rig.device.get(11, 0), 1);
    QCOMPARE(rig.device.get(2, 0), 0);
    // Let go: the fader springs back to what the device holds.
    rig.sent.clear();
    rig.surface.handle(press(0x68, false));
    // value(0) gives an empty array if nothing was sent, so the comparison fails cleanly. The
    // position must be the first message after the release.
    QCOMPARE(rig.sent.value(0), MackieProtocol::fader(0, MackieProtocol::toFader(before, 0, 127)));
}

// A Mackie Control lets its meters fall by themselves, so a lit one is repeated with each frame,
// while a dark one needs sending only when it changes.
void TstMidiSurface::metersFollowTheFrame()
{
    SurfaceRig rig;
    MidiMeterTap::Frame frame{};
    frame[size_t(MixerParamMap::meterWordOffset(1))] = 8192 - 2048; // -20 dBFS on ANLG 2
    // The clip flag on top of full scale must come out as the overload code and not as plain level
    // 12.
    frame[size_t(MixerParamMap::meterWordOffset(2))] = 8192 + 32768;
    rig.surface.showMeters(frame);
    QVERIFY(rig.wasSent(MackieProtocol::meter(1, 9)));
    QVERIFY(rig.wasSent(MackieProtocol::meter(2, 12, true)));
    QVERIFY(rig.wasSent(MackieProtocol::meter(0, 0))); // the first frame clears the rest
    rig.sent.clear();
    rig.surface.showMeters(frame);
    QVERIFY(rig.wasSent(MackieProtocol::meter(1, 9)));  // a lit meter again each time
    QVERIFY(!rig.wasSent(MackieProtocol::meter(0, 0))); // a dark one not
    rig.sent.clear();
    frame[size_t(MixerParamMap::meterWordOffset(1))] = 0;
    rig.surface.showMeters(frame);
    QVERIFY(rig.wasSent(MackieProtocol::meter(1, 0))); // once, when it goes dark
    rig.sent.clear();
    // The meter was already dark in the frame before, so the same frame again must not send it.
    rig.surface.showMeters(frame);
    QVERIFY(!rig.wasSent(MackieProtocol::meter(1, 0)));
}

// The teach messages bind a source to the parameter, then the play messages drive it, and value is
// what the device must hold at the end.
void TstMidiSurface::learnedControllers_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("momentary");
    QTest::addColumn<QList<MidiMessage>>("teach");
    QTest::addColumn<QList<MidiMessage>>("play");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("source");

    QTest::newRow("7-bit CC on a fader")
        << 16 << 0 << false << QList<MidiMessage>{message(0xB0, 7, 10)}
        << QList<MidiMessage>{message(0xB0, 7, 64)} << 64 << "CC 7 (ch 1)";
    // Status 0xB3 is channel 4. The 7-bit range is stretched over the parameter's own, so 127 on a
    // pan of -16 to 16 gives 16.
    QTest::newRow("7-bit CC on a pan")
        << 21 << 2 << false << QList<MidiMessage>{message(0xB3, 10, 0)}
        << QList<MidiMessage>{message(0xB3, 10, 127)} << 16 << "CC 10 (ch 4)";
    // Coarse and fine together are (0x67 << 7) + 0x67 = 13287, which at 129 units a step is level
    // 103.
    QTest::newRow("CC 1 with its fine part 33 becomes 14-bit")
        << 16 << 1 << false << QList<MidiMessage>{message(0xB0, 1, 0), message(0xB0, 33, 0)}
        << QList<MidiMessage>{message(0xB0, 1, 0x67), message(0xB0, 33, 0x67)} << 103
        << "CC 1+33 (ch 1)";
    // Neither message matches: one has another number, the other another channel. The level stays
    // at 103, where the device starts.
    QTest::newRow("other controllers on the channel do not count")
        << 16 << 0 << false << QList<MidiMessage>{message(0xB0, 7, 0)}
        << QList<MidiMessage>{message(0xB0, 8, 100), message(0xB1, 7, 100)} << 103 << "CC 7 (ch 1)";
    QTest::newRow("toggle note on a mute")
        << 11 << 0 << false << QList<MidiMessage>{press(36)}
        << QList<MidiMessage>{press(36), press(36, false)} << 0 << "Note 36 toggle (ch 1)";
    QTest::newRow("toggle twice") << 11 << 0 << false << QList<MidiMessage>{press(36)}
                                  << QList<MidiMessage>{press(36), press(36, false), press(36),
                                                        press(36, false)}
                                  << 1 << "Note 36 toggle (ch 1)";
    QTest::newRow("momentary note held")
        << 2 << 0 << true << QList<MidiMessage>{press(40)} << QList<MidiMessage>{press(40)} << 1
        << "Note 40 momentary (ch 1)";
    QTest::newRow("momentary note let go")
        << 2 << 0 << true << QList<MidiMessage>{press(40)}
        << QList<MidiMessage>{press(40), press(40, false)} << 0 << "Note 40 momentary (ch 1)";
    // The full 127 lands on the top of the parameter's range, 69. The writer must reach it
    // although the remote hub does not handle this parameter.
    QTest::newRow("a parameter the remote does not know: reverb time")
        << 106 << 0 << false << QList<MidiMessage>{message(0xB0, 20, 0)}
        << QList<MidiMessage>{message(0xB0, 20, 127)} << 69 << "CC 20 (ch 1)";
}

void TstMidiSurface::learnedControllers()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(bool, momentary);
    QFETCH(QList<MidiMessage>, teach);
    QFETCH(QList<MidiMessage>, play);
    QFETCH(int, value);
    QFETCH(QString, source);

    LearnRig rig;
    RemoteDeviceFixture &device = rig.device;
    MidiLearnTable &table = rig.table;
    MidiWritePath &writer = rig.writer;
    QSignalSpy learned(&table, &MidiLearnTable::learned);
    table.learn(quint16(id), quint16(channel), momentary);
    // The table takes the time as an argument, so the test counts its own milliseconds. Steps of
    // 10 keep a coarse and a fine message close enough to be joined.
    qint64 now = 1000;
    for (const MidiMessage &m : teach)
        table.handle(m, writer, now += 10);
    // One signal and one pair are expected even when two messages taught a 14-bit source.
    QCOMPARE(learned.count(), 1);
    QVERIFY(!table.isLearning());
    QCOMPARE(table.bindings().size(), 1);
    QCOMPARE(table.bindings().at(0).sourceText(), source);
    // Puts two seconds between teaching and playing on the test's clock; nothing has to sleep for
    // it.
    now += 2000;
    for (const MidiMessage &m : play) {
        table.handle(m, writer, now += 10);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(device.get(id, channel), value);
}

void TstMidiSurface::learnKeepsOneTargetPerSource()
{
    LearnRig rig;
    MidiLearnTable &table = rig.table;
    MidiWritePath &writer = rig.writer;
    table.learn(16, 0);
    table.handle(message(0xB0, 7, 1), writer, 0);
    table.learn(16, 1);
    table.handle(message(0xB0, 8, 1), writer, 1000);
    table.learn(16, 2); // CC 7 again: it now drives fader 3
    table.handle(message(0xB0, 7, 1), writer, 2000);
    // Three lessons leave two pairs, because a source drives one target. The new target takes the
    // old pair's place in the list, so index 0 is now channel 2.
    QCOMPARE(table.bindings().size(), 2);
    QCOMPARE(int(table.bindings().at(0).channel), 2);
    // A coarse CC whose fine part comes too late stays 7-bit.
    table.learn(16, 3);
    table.handle(message(0xB0, 5, 1), writer, 3000);
    // 37 is 5 + 32, the fine partner of controller 5, but it comes one millisecond after the
    // window has closed.
    table.handle(message(0xB0, 37, 1), writer, 3000 + MidiLearnTable::kFinePartMs + 1);
    QCOMPARE(table.bindings().at(2).source, MidiLearnBinding::Source::Cc7);
    table.remove(0);
    QCOMPARE(table.bindings().size(), 2);
    table.clear();
    QVERIFY(table.bindings().isEmpty());
}

// Uses a parameter the remote hub does not know, so the refusal has to hold for the writer's other
// route as well.
void TstMidiSurface::learnRefusedWhileLocked()
{
    LearnRig rig;
    RemoteDeviceFixture &device = rig.device;
    MidiLearnTable &table = rig.table;
    MidiWritePath &writer = rig.writer;
    table.learn(106, 0);
    table.handle(message(0xB0, 20, 0), writer, 0);
    // Read after the teaching message, so the comparison below is about the locked write alone.
    const int before = device.get(106, 0);
    device.setup->setInUseByOther(true);
    table.handle(message(0xB0, 20, 127), writer, 5000);
    QTest::qWait(20);
    QCOMPARE(device.get(106, 0), before);
    // A direct write must say why nothing happened, and the same write must succeed once the
    // device is free again.
    QCOMPARE(writer.write(106, 0, 3), RemoteHub::WriteResult::Locked);
    device.setup->setInUseByOther(false);
    QCOMPARE(writer.write(106, 0, 3), RemoteHub::WriteResult::Ok);
    QCOMPARE(device.get(106, 0), 3);
}

// The tests need an event loop for echoes and waits but no display, so a core application does.
QTEST_GUILESS_MAIN(TstMidiSurface)
#include "tst_midisurface.moc"

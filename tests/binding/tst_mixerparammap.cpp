// The parameter map's tables: channel names, kinds and parameter channels,
// the eight layouts, per-mix ids and meter frame positions.

#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QTest>

using Kind = MixerParamMap::ChannelKind;
// Lets QTest store the enum in a data column: addColumn<Kind> and QFETCH both go through Qt's
// meta-type system.
Q_DECLARE_METATYPE(MixerParamMap::ChannelKind)

class TestMixerParamMap : public QObject
{
    Q_OBJECT

private slots:
    void channel_data();
    void channel();
    void layout_data();
    void layout();
    void layoutOutsideTable();
    void layoutSlotRoundTrip();
    void digitalLayoutFor_data();
    void digitalLayoutFor();
    void portChannels_data();
    void portChannels();
    void phantomAndPartner();
    void perMixIds_data();
    void perMixIds();
    void mixValidity();
    void samplingRates_data();
    void samplingRates();
    void meterOffsets_data();
    void meterOffsets();
    void localRanges_data();
    void localRanges();
};

// The rows sit at the edges of each channel block, because the index order and the parameter
// channel order differ there. ADAT B has indexes 16 to 23 but parameter channels 18 to 25, as
// SPDIF A, with indexes 24 and 25, takes 16 and 17. From index 26 the two SPDIF B numbers agree
// again.
void TestMixerParamMap::channel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("paramChannel");

    QTest::newRow("ANLG 1") << 0 << "ANLG 1" << Kind::Analog << 0;
    QTest::newRow("ANLG 8") << 7 << "ANLG 8" << Kind::Analog << 7;
    QTest::newRow("ADAT A1") << 8 << "ADAT A1" << Kind::Adat << 8;
    QTest::newRow("ADAT A8") << 15 << "ADAT A8" << Kind::Adat << 15;
    QTest::newRow("ADAT B1") << 16 << "ADAT B1" << Kind::Adat << 18;
    QTest::newRow("ADAT B2") << 17 << "ADAT B2" << Kind::Adat << 19;
    QTest::newRow("ADAT B8") << 23 << "ADAT B8" << Kind::Adat << 25;
    QTest::newRow("SPDIF A1") << 24 << "SPDIF A1" << Kind::Spdif << 16;
    QTest::newRow("SPDIF A2") << 25 << "SPDIF A2" << Kind::Spdif << 17;
    QTest::newRow("SPDIF B1") << 26 << "SPDIF B1" << Kind::Spdif << 26;
    QTest::newRow("SPDIF B2") << 27 << "SPDIF B2" << Kind::Spdif << 27;
    // The DAW and MASTER rows share one name per stereo pair and expect parameter channel 0 for
    // both sides, so a name or a parameter channel alone does not identify these indexes.
    QTest::newRow("DAW L") << 28 << "DAW" << Kind::DawReturn << 0;
    QTest::newRow("DAW R") << 29 << "DAW" << Kind::DawReturn << 0;
    QTest::newRow("MASTER L") << 30 << "MASTER" << Kind::Master << 0;
    QTest::newRow("MASTER R") << 31 << "MASTER" << Kind::Master << 0;
    // One index past each end gives an empty name, Kind::None and parameter channel 0. That 0 is
    // also the number of ANLG 1, so a caller has to test the kind, not the number, to detect a bad
    // index.
    QTest::newRow("32") << 32 << "" << Kind::None << 0;
    QTest::newRow("-1") << -1 << "" << Kind::None << 0;
}

void TestMixerParamMap::channel()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(int, paramChannel);
    QCOMPARE(MixerParamMap::channelName(index), name);
    QCOMPARE(MixerParamMap::channelKind(index), kind);
    // The cast brings the result to the column's type, since QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(int(MixerParamMap::paramChannel(index)), paramChannel);
    // Both predicates are derived from the row's kind, so the DAW, MASTER and None rows expect
    // false from each of them.
    QCOMPARE(MixerParamMap::isAnalog(index), kind == Kind::Analog);
    QCOMPARE(MixerParamMap::isInput(index),
             kind == Kind::Analog || kind == Kind::Adat || kind == Kind::Spdif);
}

// Both ends are included: range(8, 11) gives 8, 9, 10, 11. A first value above the last gives an
// empty list.
static QList<int> range(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

// Each row lists channel indexes in strip order: the eight analog inputs, then port A, then port
// B. Layout 5 is therefore 0 to 7, 8 to 11, then 26 and 27, which makes 8 + 4 + 2 = 14 strips.
void TestMixerParamMap::layout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("channels"); // the shown slots, in order
    QTest::addColumn<int>("shown");

    const QList<int> analog = range(0, 7);
    QTest::newRow("0: ADAT 8 + ADAT 8") << 0 << analog + range(8, 15) + range(16, 23) << 24;
    QTest::newRow("1: ADAT 8 + SPDIF") << 1 << analog + range(8, 15) + QList<int>{26, 27} << 18;
    QTest::newRow("2: SPDIF + ADAT 8") << 2 << analog + QList<int>{24, 25} + range(16, 23) << 18;
    QTest::newRow("3: SPDIF + SPDIF") << 3 << analog + QList<int>{24, 25, 26, 27} << 12;
    // With four ADAT channels per port, port B still begins at index 16. The strips close the gap
    // but the indexes do not, so slot 12 shows channel 16 and not channel 12.
    QTest::newRow("4: ADAT 4 + ADAT 4") << 4 << analog + range(8, 11) + range(16, 19) << 16;
    QTest::newRow("5: ADAT 4 + SPDIF") << 5 << analog + range(8, 11) + QList<int>{26, 27} << 14;
    QTest::newRow("6: SPDIF + ADAT 4") << 6 << analog + QList<int>{24, 25} + range(16, 19) << 14;
    // The same channels as layout 3. The two numbers differ by sampling rate, as the rows of
    // digitalLayoutFor_data show.
    QTest::newRow("7: SPDIF + SPDIF, double") << 7 << analog + QList<int>{24, 25, 26, 27} << 12;
}

void TestMixerParamMap::layout()
{
    QFETCH(int, layout);
    QFETCH(QList<int>, channels);
    QFETCH(int, shown);

    QCOMPARE(MixerParamMap::stripsShown(layout), shown);
    // Checks the row itself: the list and the strip count are written separately and have to
    // agree.
    QCOMPARE(channels.size(), shown);
    // The loop runs over the full slot count, beyond the strips in use, so the empty slots are
    // checked as well. In layout 3, slots 0 to 11 hold channels and slot 12 onwards has to give
    // -1.
    for (int slot = 0; slot < MixerParamMap::kStripSlots; ++slot) {
        const int expected = slot < channels.size() ? channels.at(slot) : -1;
        QCOMPARE(MixerParamMap::slotChannel(layout, slot), expected);
    }
}

void TestMixerParamMap::layoutOutsideTable()
{
    for (int layout = 0; layout < MixerParamMap::kLayoutCount; ++layout) {
        // Layout 0 is the widest and fills slots 0 to 23, so slot 24 is empty in each layout. 27
        // is a valid channel index but not a valid slot, which would show a mix-up of the two
        // numberings.
        QCOMPARE(MixerParamMap::slotChannel(layout, 24), -1);
        QCOMPARE(MixerParamMap::slotChannel(layout, 27), -1);
        QCOMPARE(MixerParamMap::slotChannel(layout, -1), -1);
    }
    // Layout numbers run from 0 to 7. A number on either side has no channels, and stripsShown
    // gives 0 for it, so a loop over its strips does nothing.
    QCOMPARE(MixerParamMap::slotChannel(8, 0), -1);
    QCOMPARE(MixerParamMap::slotChannel(-1, 0), -1);
    QCOMPARE(MixerParamMap::stripsShown(8), 0);
}

// channelSlot has to be the inverse of slotChannel within one layout. That holds only if no
// channel appears twice in a layout, so a duplicate entry in the table would fail here.
void TestMixerParamMap::layoutSlotRoundTrip()
{
    for (int layout = 0; layout < MixerParamMap::kLayoutCount; ++layout) {
        for (int slot = 0; slot < MixerParamMap::kStripSlots; ++slot) {
            const int index = MixerParamMap::slotChannel(layout, slot);
            // An empty slot gives -1, which names no channel and has nothing to map back.
            if (index >= 0)
                QCOMPARE(MixerParamMap::channelSlot(layout, index), slot);
        }
    }
    QCOMPARE(MixerParamMap::channelSlot(3, 8), -1);  // ADAT A1 is not shown in layout 3
    QCOMPARE(MixerParamMap::channelSlot(4, 12), -1); // nor ADAT A5 at the double rates
    // Layout 2 puts SPDIF A straight after the eight analog strips, so channel 24 is found in slot
    // 8.
    QCOMPARE(MixerParamMap::channelSlot(2, 24), 8);
}

// Columns a and b are the channel counts of ports A and B, and fs is the sampling rate index, 0 to
// 3. The same counts can mean different layouts: 2/2 is layout 3 at indexes 0 and 1, but layout 7
// at indexes 2 and 3.
void TestMixerParamMap::digitalLayoutFor_data()
{
    QTest::addColumn<int>("fs");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("layout");

    for (int fs : {0, 1}) {
        // The rate prefix keeps the row names distinct between the passes of the loop.
        const QByteArray tag = fs == 0 ? "44.1k " : "48k ";
        QTest::newRow(tag + "8/8") << fs << 8 << 8 << 0;
        QTest::newRow(tag + "8/2") << fs << 8 << 2 << 1;
        QTest::newRow(tag + "2/8") << fs << 2 << 8 << 2;
        QTest::newRow(tag + "2/2") << fs << 2 << 2 << 3;
        // An ADAT port carries eight channels at these rates, so a count of four matches no layout
        // and gives -1.
        QTest::newRow(tag + "4/4 is no mode") << fs << 4 << 4 << -1;
    }
    // At the double rates an ADAT port carries four channels. The valid pairs are built from 4 and
    // 2, and 8/8 is refused.
    for (int fs : {2, 3}) {
        const QByteArray tag = fs == 2 ? "88.2k " : "96k ";
        QTest::newRow(tag + "4/4") << fs << 4 << 4 << 4;
        QTest::newRow(tag + "4/2") << fs << 4 << 2 << 5;
        QTest::newRow(tag + "2/4") << fs << 2 << 4 << 6;
        QTest::newRow(tag + "2/2") << fs << 2 << 2 << 7;
        QTest::newRow(tag + "8/8 is no mode") << fs << 8 << 8 << -1;
    }
}

void TestMixerParamMap::digitalLayoutFor()
{
    QFETCH(int, fs);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, layout);
    QCOMPARE(MixerParamMap::digitalLayoutFor(fs, a, b), layout);
    // Ties the layout number back to the strip table: 88.2k with 4/2 gives layout 5, which has to
    // show 8 + 4 + 2 = 14 strips. The -1 rows are left out because they have no layout to count.
    if (layout >= 0)
        QCOMPARE(MixerParamMap::stripsShown(layout), 8 + a + b);
}

// An ADAT port halves from 8 to 4 channels between rate indexes 1 and 2. An S/PDIF port stays at
// 2, checked at the lowest and the highest rate.
void TestMixerParamMap::portChannels_data()
{
    QTest::addColumn<bool>("spdif");
    QTest::addColumn<int>("fs");
    QTest::addColumn<int>("channels");
    QTest::newRow("ADAT 44.1k") << false << 0 << 8;
    QTest::newRow("ADAT 48k") << false << 1 << 8;
    QTest::newRow("ADAT 88.2k") << false << 2 << 4;
    QTest::newRow("ADAT 96k") << false << 3 << 4;
    QTest::newRow("S/PDIF 44.1k") << true << 0 << 2;
    QTest::newRow("S/PDIF 96k") << true << 3 << 2;
}

void TestMixerParamMap::portChannels()
{
    QFETCH(bool, spdif);
    QFETCH(int, fs);
    QFETCH(int, channels);
    QCOMPARE(MixerParamMap::portChannels(spdif, fs), channels);
}

void TestMixerParamMap::phantomAndPartner()
{
    // Two neighbouring analog inputs share a phantom group, so the group is the channel divided by
    // two: channels 4 and 5 are both in group 2. From channel 8 on there is no group and the
    // answer is -1.
    const int groups[] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(MixerParamMap::phantomGroup(c), groups[c]);
    for (int c = 8; c < 32; ++c)
        QCOMPARE(MixerParamMap::phantomGroup(c), -1);

    // partner swaps the two channels of an even/odd pair, so it has to work from either side: 0
    // gives 1 and 1 gives 0. An invalid index gives -1 and not a neighbour of it.
    QCOMPARE(MixerParamMap::partner(0), 1);
    QCOMPARE(MixerParamMap::partner(1), 0);
    QCOMPARE(MixerParamMap::partner(16), 17);
    QCOMPARE(MixerParamMap::partner(27), 26);
    QCOMPARE(MixerParamMap::partner(-1), -1);

    // The stereo link is one parameter per pair, on the even channel's
    // parameter channel.
    QCOMPARE(int(MixerParamMap::linkParamChannel(16)), 18);
    // The odd channel first steps back to its even partner and is then mapped. Channel 17 goes to
    // 16, which has parameter channel 18, and channel 25 goes to 24, which has 16.
    QCOMPARE(int(MixerParamMap::linkParamChannel(17)), 18);
    QCOMPARE(int(MixerParamMap::linkParamChannel(25)), 16);
    QCOMPARE(int(MixerParamMap::linkParamChannel(3)), 2);
}

// base is the id for mix 0, and the ids of the following mixes come directly after it, so the
// input fader block covers 16 to 19. The blocks do not join up everywhere: 15, 20 and 41 to 43 lie
// between them.
void TestMixerParamMap::perMixIds_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("perInput");
    QTest::newRow("input solo") << 7 << true;
    QTest::newRow("input on") << 11 << true;
    QTest::newRow("input fader") << 16 << true;
    QTest::newRow("input pan") << 21 << true;
    QTest::newRow("DAW solo") << 25 << false;
    QTest::newRow("DAW on") << 29 << false;
    QTest::newRow("DAW fader") << 33 << false;
    QTest::newRow("DAW pan") << 37 << false;
    QTest::newRow("master on") << 44 << false;
    QTest::newRow("master fader") << 48 << false;
    QTest::newRow("master pan") << 52 << false;
    QTest::newRow("reverb return") << 121 << false;
}

void TestMixerParamMap::perMixIds()
{
    QFETCH(int, base);
    QFETCH(bool, perInput);

    // Without this flag a base id missing from perMixBlocks() would pass unnoticed, since the
    // comparison inside the loop would not run at all.
    bool listed = false;
    for (const MixerParamMap::PerMixBlock &block : MixerParamMap::perMixBlocks()) {
        if (block.baseId == base) {
            listed = true;
            QCOMPARE(block.perInputChannel, perInput);
        }
    }
    QVERIFY(listed);
    // Checks both directions for each mix: base 33 with mix 2 gives id 35, and 35 has to lead back
    // to 33.
    for (int mix = 0; mix < MixerParamMap::kMixCount; ++mix) {
        const quint16 id = MixerParamMap::perMixId(quint16(base), mix);
        QCOMPARE(int(id), base + mix);
        QCOMPARE(MixerParamMap::perMixBase(id), base);
    }
}

void TestMixerParamMap::mixValidity()
{
    QVERIFY(MixerParamMap::isValidMix(0));
    QVERIFY(MixerParamMap::isValidMix(3));
    QVERIFY(!MixerParamMap::isValidMix(4)); // 16 + 4 would be the reverb send
    QVERIFY(!MixerParamMap::isValidMix(-1));
    // An id outside the blocks has no base and gives -1. The reverb send follows directly on the
    // input fader block, so a block one id too long would be caught here.
    QCOMPARE(MixerParamMap::perMixBase(ParamId::kReverbSend), -1);
    QCOMPARE(MixerParamMap::perMixBase(ParamId::kDigitalMode), -1);
    QCOMPARE(MixerParamMap::perMixBase(41), -1); // between DAW pan and master on
}

void TestMixerParamMap::samplingRates_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("44100") << 44100 << 0;
    QTest::newRow("48000") << 48000 << 1;
    QTest::newRow("88200") << 88200 << 2;
    QTest::newRow("96000") << 96000 << 3;
    // Common rates that are not among the four supported ones give -1, and so does 0. They are not
    // rounded to a neighbour.
    QTest::newRow("32000") << 32000 << -1;
    QTest::newRow("192000") << 192000 << -1;
    QTest::newRow("0") << 0 << -1;
}

void TestMixerParamMap::samplingRates()
{
    QFETCH(int, hz);
    QFETCH(int, index);
    // For the four supported rates the two functions undo each other. The -1 of a refused rate is
    // not passed back in.
    QCOMPARE(MixerParamMap::samplingIndexOfRate(hz), index);
    if (index >= 0)
        QCOMPARE(MixerParamMap::rateOfSamplingIndex(index), hz);
}

void TestMixerParamMap::meterOffsets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    // Two words per channel, listed in index order. Offsets 32 and 34 belong to SPDIF A at indexes
    // 24 and 25, so ADAT B jumps from 30 to 36 and SPDIF B continues at 52.
    const int expected[32] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
                              36, 38, 40, 42, 44, 46, 48, 50, 32, 34, 52, 54, 56, 58, 60, 62};
    for (int index = 0; index < 32; ++index)
        QTest::addRow("%d", index) << index << expected[index];
    QTest::newRow("32") << 32 << -1;
    // The largest value a 16-bit index can hold, which has to be refused like any other index past
    // the table.
    QTest::newRow("65535") << 65535 << -1;
}

// The DAW and MASTER rows are compared with the table alone. Their parameter channel is 0, so
// doubling it would not give their offsets, which run from 56 to 62.
void TestMixerParamMap::meterOffsets()
{
    QFETCH(int, index);
    QFETCH(int, offset);
    QCOMPARE(MixerParamMap::meterWordOffset(index), offset);
    // For the inputs the level word sits at twice the parameter channel.
    if (MixerParamMap::isInput(index))
        QCOMPARE(offset, 2 * int(MixerParamMap::paramChannel(index)));
}

// An id inside a per-mix block has the range of its block: 19 is 16 + 3, the fader of the fourth
// mix, with 0 to 127. Pans are signed and centred on 0. In rows with known set to false, min and
// max are placeholders that are not compared.
void TestMixerParamMap::localRanges_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::newRow("input fader mix 4") << 19 << true << 0 << 127;
    QTest::newRow("reverb send") << 20 << true << 0 << 127;
    QTest::newRow("input pan mix 1") << 21 << true << -16 << 16;
    QTest::newRow("DAW pan mix 4") << 40 << true << -16 << 16;
    QTest::newRow("master fader") << 48 << true << 0 << 127;
    QTest::newRow("input on mix 2") << 12 << true << 0 << 1;
    QTest::newRow("reverb time") << 106 << true << 0 << 69;
    QTest::newRow("reverb return mix 4") << 124 << true << 0 << 127;
    QTest::newRow("headphone 2 mix") << 69 << true << 0 << 3;
    QTest::newRow("output routing") << 56 << false << 0 << 0;
    QTest::newRow("unknown id") << 200 << false << 0 << 0;
}

void TestMixerParamMap::localRanges()
{
    QFETCH(int, id);
    QFETCH(bool, known);
    QFETCH(int, min);
    QFETCH(int, max);
    // A start value outside all the ranges in the table, so an output that was not written cannot
    // pass for a real limit.
    int lo = -999;
    int hi = -999;
    QCOMPARE(MixerParamMap::localRange(quint16(id), lo, hi), known);
    if (known) {
        QCOMPARE(lo, min);
        QCOMPARE(hi, max);
    } else {
        // For an unknown id the function returns false and leaves the caller's variable as it was.
        QCOMPARE(lo, -999);
    }
}

QTEST_GUILESS_MAIN(TestMixerParamMap)
#include "tst_mixerparammap.moc"

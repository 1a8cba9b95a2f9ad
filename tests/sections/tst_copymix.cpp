// Copying one output mix into another (SetupData::copyMix) against the
// in-process device: every address of the source mix is given a value the
// target does not hold, the copy runs, and the addresses that changed must be
// exactly the target mix's solo, on, pan and fader of the inputs the layout
// shows, the DAW's four blocks, the master's three and the reverb return.

#include "SectionsFixture.h"

#include "device/MuteSolo.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QTest>

#include <map>
#include <set>
#include <utility>

namespace {

using Address = std::pair<quint16, quint16>;
using Values = std::map<Address, int>;

const quint16 kInputBases[] = {ParamId::kInputSoloBase, ParamId::kInputOnBase,
                               ParamId::kInputFaderBase, ParamId::kInputPanBase};
const quint16 kDeviceWideBases[] = {ParamId::kDawSoloBase,   ParamId::kDawOnBase,
                                    ParamId::kDawFaderBase,  ParamId::kDawPanBase,
                                    ParamId::kMasterOnBase,  ParamId::kMasterFaderBase,
                                    ParamId::kMasterPanBase, ParamId::kReverbReturnBase};

Values readAll(const SectionsFixture &fixture)
{
    Values values;
    for (const kxvdev::ParamAddress &address : kxvdev::DeviceModel::allAddresses())
        values[{address.id, address.channel}] = fixture.get(address.id, address.channel);
    return values;
}

QList<int> channels(std::initializer_list<std::pair<int, int>> ranges)
{
    QList<int> out;
    for (const auto &[first, last] : ranges) {
        for (int c = first; c <= last; ++c)
            out.append(c);
    }
    return out;
}

} // namespace

class TstCopyMix : public QObject
{
    Q_OBJECT

private slots:
    void copiesShownInputsAndSections_data();
    void copiesShownInputsAndSections();
    void refusesMixesOutsideTheFour_data();
    void refusesMixesOutsideTheFour();
};

void TstCopyMix::copiesShownInputsAndSections_data()
{
    QTest::addColumn<int>("samplingFrequency");
    QTest::addColumn<int>("digitalMode");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The parameter channels of the inputs the layout shows.
    QTest::addColumn<QList<int>>("shownChannels");

    QTest::newRow("layout 0, MIX 1 to MIX 3") << 0 << 0 << 0 << 2 << channels({{0, 15}, {18, 25}});
    QTest::newRow("layout 4 (96 kHz, ADAT), MIX 1 to MIX 3: ADAT A5-A8 and B5-B8 hidden")
        << 3 << 0 << 0 << 2 << channels({{0, 11}, {18, 21}});
    QTest::newRow("layout 3 (both S/PDIF), MIX 4 to MIX 2")
        << 0 << 3 << 3 << 1 << channels({{0, 7}, {16, 17}, {26, 27}});
    QTest::newRow("layout 2 (port A S/PDIF), MIX 2 to MIX 1")
        << 1 << 2 << 1 << 0 << channels({{0, 7}, {16, 25}});
}

void TstCopyMix::copiesShownInputsAndSections()
{
    QFETCH(int, samplingFrequency);
    QFETCH(int, digitalMode);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, shownChannels);

    SectionsFixture fixture;
    fixture.setLayout(samplingFrequency, digitalMode);

    // Every source address gets a value that differs from its target's, the
    // offset depending on the channel so that a channel mix-up shows.
    std::set<quint16> sourceIds;
    for (const quint16 base : kInputBases)
        sourceIds.insert(quint16(base + from));
    for (const quint16 base : kDeviceWideBases)
        sourceIds.insert(quint16(base + from));
    for (const kxvdev::ParamAddress &address : kxvdev::DeviceModel::allAddresses()) {
        if (!sourceIds.count(address.id))
            continue;
        kxvdev::ParamRange range{};
        QVERIFY(kxdriver::succeeded(kxvdev::DeviceModel::range(address.id, &range)));
        const int span = range.max - range.min + 1;
        const int target = fixture.get(quint16(address.id - from + to), address.channel);
        const int offset = 1 + address.channel % (span - 1);
        fixture.set(address.id, address.channel, range.min + (target - range.min + offset) % span);
    }

    // Saved mute states of the source mix.
    MuteSolo *muteSolo = fixture.setup()->muteSolo();
    QVERIFY(muteSolo);
    QByteArray saved(MuteSolo::kSavedBytes, char(0xff));
    for (int e = 0; e < MuteSolo::kEntries; ++e)
        saved[from * MuteSolo::kEntries + e] = char(e % 2);
    QVERIFY(muteSolo->loadSavedMutes(saved));

    const Values before = readAll(fixture);
    fixture.setup()->copyMix(from, to);
    const Values after = readAll(fixture);

    std::set<Address> expected;
    for (const quint16 base : kInputBases) {
        for (const int channel : shownChannels)
            expected.insert({quint16(base + to), quint16(channel)});
    }
    for (const quint16 base : kDeviceWideBases)
        expected.insert({quint16(base + to), 0});

    std::set<Address> changed;
    for (const auto &[address, value] : after) {
        if (before.at(address) != value)
            changed.insert(address);
    }
    for (const Address &address : changed)
        QVERIFY2(
            expected.count(address),
            qPrintable(
                QStringLiteral("id %1 channel %2 changed").arg(address.first).arg(address.second)));
    for (const Address &address : expected) {
        QVERIFY2(changed.count(address),
                 qPrintable(QStringLiteral("id %1 channel %2 not copied")
                                .arg(address.first)
                                .arg(address.second)));
        const Address source{quint16(address.first - to + from), address.second};
        QCOMPARE(after.at(address), before.at(source));
    }

    for (int e = 0; e < MuteSolo::kEntries; ++e)
        QCOMPARE(muteSolo->savedState(to, e), e % 2);
}

void TstCopyMix::refusesMixesOutsideTheFour_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Mix 4 would be the block's fifth id: base 16 + 4 is the reverb send.
    QTest::newRow("to mix 4") << 0 << 4;
    QTest::newRow("from mix 4") << 4 << 0;
    QTest::newRow("from -1") << -1 << 2;
    QTest::newRow("onto itself") << 1 << 1;
}

void TstCopyMix::refusesMixesOutsideTheFour()
{
    QFETCH(int, from);
    QFETCH(int, to);

    SectionsFixture fixture;
    fixture.recorder().clearCalls();
    fixture.setup()->copyMix(from, to);
    QCOMPARE(fixture.recorder().writes(), QStringList());
}

QTEST_GUILESS_MAIN(TstCopyMix)
#include "tst_copymix.moc"

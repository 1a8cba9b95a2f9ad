// The device model's parameter map, effect pool, snapshots, modified flag and
// saved state.

#include "Crc32.h"
#include "DeviceModel.h"
#include "ParamTable.h"
#include "device/EffectParamIds.h"

#include <QtTest>

#include <cstring>

using namespace kxvdev;
using namespace kxdriver;

namespace {

// Renders a value through toText and drops the status, so a refused call shows up as whatever
// toText left in t, which starts out empty. Use it where the address and value are known to be
// valid; everyAddress checks the status itself.
std::string text(uint16_t id, int32_t value, uint16_t channel = 0)
{
    std::string t;
    DeviceModel::toText(id, channel, value, &t);
    return t;
}

// Reads one address for use inside a comparison. The status of get is ignored: if get does not
// write v, the seed -12345 comes back, and since no test expects that number, the comparison fails
// visibly.
int32_t valueOf(const DeviceModel &m, uint16_t id, uint16_t channel)
{
    int32_t v = -12345;
    m.get(id, channel, &v);
    return v;
}

// Rewrites the CRC after a deliberate edit, so that a check behind the CRC is reached.
void resealBlock(std::vector<uint8_t> &block)
{
    // The last four bytes hold the CRC of everything in front of them, lowest byte first:
    // 0x11223344 is stored as 44 33 22 11. The block must have at least four bytes, because size()
    // - 4 is unsigned and would wrap around.
    const uint32_t crc = Crc32::compute(block.data(), block.size() - 4);
    for (int i = 0; i < 4; ++i)
        block[block.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
}

// Offset of the value of (id, channel) inside a snapshot block.
size_t snapshotValueOffset(const std::vector<uint8_t> &block, uint16_t id, uint16_t channel)
{
    // Entries start at byte 16 and take 8 bytes each: id (2), channel (2) and value (4), with the
    // low byte first. Stopping 4 bytes before the end keeps the CRC from being read as an entry. A
    // block shorter than 4 bytes would wrap the unsigned subtraction, so pass a complete one.
    for (size_t off = 16; off + 8 <= block.size() - 4; off += 8) {
        const uint16_t i = static_cast<uint16_t>(block[off] | (block[off + 1] << 8));
        const uint16_t c = static_cast<uint16_t>(block[off + 2] | (block[off + 3] << 8));
        if (i == id && c == channel)
            return off + 4;
    }
    // Zero can stand for "not found" because the smallest offset a match can give is 16 + 4 = 20.
    // Callers must check for it before writing, or they would overwrite the start of the header.
    return 0;
}

// Writes four bytes, lowest first, the order in which snapshotValueOffset reads ids and channels.
// The value goes through uint32_t so that negative numbers shift as plain bits: -2 becomes FE FF
// FF FF. The CRC is stale afterwards until resealBlock runs.
void putI32(std::vector<uint8_t> &block, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + static_cast<size_t>(i)] =
            static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with the suffix _data supplies the
// rows for the slot without it, which then runs once per row. Tests that need a model build their
// own, so no slot depends on another having run first and a single slot or row can be run alone.
class TestDeviceModel : public QObject
{
    Q_OBJECT

private slots:
    void everyAddress_data();
    void everyAddress();
    void parameterNames_data();
    void parameterNames();
    void everyIdHasANameOfItsOwn();
    void faderLawIsMonotonic_data();
    void faderLawIsMonotonic();
    void displayTexts_data();
    void displayTexts();
    void typedTexts_data();
    void typedTexts();
    void addressSet();
    void badAddressChangesNothing_data();
    void badAddressChangesNothing();
    void refusedValues_data();
    void refusedValues();
    void allChannelsAndAllMixes();
    void poolExhaustion();
    void assignMovesAndResets();
    void linkedPairHoldsTwoUnits();
    void doubleRateShrinksPool();
    void snapshotRoundTrip();
    void snapshotLeavesSetupAlone();
    void snapshotRepatchesForRate();
    void corruptSnapshotRefused_data();
    void corruptSnapshotRefused();
    void modifiedFlag();
    void unpluggedRefusesWrites();
    void phantomAndRate();
    void stateRoundTrip();
    void badStateRefused();
};

// --- metadata for every address ---

void TestDeviceModel::everyAddress_data()
{
    // One row for each address the model lists, so a new parameter is covered without touching
    // this test. The ids and channels are cast to int because the columns are declared as int and
    // Qt Test checks the streamed type against the column. The row name, such as 16/5, tells which
    // address failed.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    for (const ParamAddress &a : DeviceModel::allAddresses())
        QTest::addRow("%d/%d", a.id, a.channel) << int(a.id) << int(a.channel);
}

void TestDeviceModel::everyAddress()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    const auto pid = static_cast<uint16_t>(id);
    const auto ch = static_cast<uint16_t>(channel);
    DeviceModel model;
    QVERIFY(DeviceModel::exists(pid, ch));

    // The range belongs to the id alone, while the default is looked up by id and channel. The
    // minimum must be strictly below the maximum, so a parameter with a single possible value
    // fails here.
    ParamRange range;
    QCOMPARE(DeviceModel::range(pid, &range), kOk);
    QVERIFY(range.min < range.max);
    int32_t def = 0;
    QCOMPARE(DeviceModel::defaultValue(pid, ch, &def), kOk);
    QVERIFY(def >= range.min && def <= range.max);
    // A newly built model has to report the default at every address. Other tests rely on this
    // when they expect 103 from a fader nobody has touched.
    int32_t current = 0;
    QCOMPARE(model.get(pid, ch, &current), kOk);
    QCOMPARE(current, def);

    std::vector<std::string> seen;
    // Walks the complete range and demands that each text reads back as the value it came from.
    // That also proves the texts of one address are distinct: if two values shared a text,
    // fromText could return just one of them and the other would fail.
    for (int32_t v = range.min; v <= range.max; ++v) {
        std::string t;
        QCOMPARE(DeviceModel::toText(pid, ch, v, &t), kOk);
        QVERIFY2(!t.empty(), qPrintable(QString("empty text for %1").arg(v)));
        int32_t back = -999;
        QCOMPARE(DeviceModel::fromText(pid, ch, t, &back), kOk);
        QVERIFY2(back == v,
                 qPrintable(QString("'%1' reads back as %2, not %3")
                                .arg(QString::fromStdString(t))
                                .arg(back)
                                .arg(v)));
        seen.push_back(t);
    }
    // One step beyond either end must be refused as out of range rather than clamped. Clamping is
    // reserved for text that a person types, as the rows of typedTexts show.
    std::string t;
    QCOMPARE(DeviceModel::toText(pid, ch, range.max + 1, &t), kErrOutOfRange);
    QCOMPARE(DeviceModel::toText(pid, ch, range.min - 1, &t), kErrOutOfRange);
}

void TestDeviceModel::parameterNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    // Per-mix parameters take four consecutive ids, and the mix number in the name is the id minus
    // the first id of the block, plus one. The reverb return block starts at 121, so 124 reads as
    // mix 4.
    QTest::newRow("input fader, mix 1") << 16 << "Mix 1 fader";
    QTest::newRow("input on, mix 4") << 14 << "Mix 4 on";
    QTest::newRow("DAW pan, mix 2") << 38 << "Mix 2 DAW pan";
    QTest::newRow("master fader, mix 3") << 50 << "Mix 3 master fader";
    QTest::newRow("reverb return, mix 4") << 124 << "Mix 4 reverb return";
    // The send has a single id for all mixes, so its name carries no mix number although 20
    // directly follows the fader block 16 to 19.
    QTest::newRow("reverb send: one for all mixes") << 20 << "reverb send";
    QTest::newRow("reverb type") << 105 << "reverb type";
    QTest::newRow("phantom power") << 81 << "phantom power";
    QTest::newRow("compressor ratio") << int(kChStripCompRatio) << "compressor ratio";
    // An id without a parameter gives an empty name, both for a gap inside the table and for the
    // first id past it. This is what lets everyIdHasANameOfItsOwn use an empty name as its sign of
    // a missing entry.
    QTest::newRow("id 15 does not exist") << 15 << "";
    QTest::newRow("id past the table") << int(ParamTable::kIdLimit) << "";
}

void TestDeviceModel::parameterNames()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(ParamTable::name(static_cast<uint16_t>(id))), name);
}

void TestDeviceModel::everyIdHasANameOfItsOwn()
{
    // A name is how a person finds a parameter in a dump: two ids must never
    // read the same, and none may be left without one.
    QHash<QString, int> owner;
    // An id appears once per channel in this list, so the same name comes up repeatedly. That is
    // accepted as long as the owner is the same id; a different owner is a clash.
    for (const ParamAddress &a : DeviceModel::allAddresses()) {
        const QString name = QString::fromStdString(ParamTable::name(a.id));
        QVERIFY2(!name.isEmpty(), qPrintable(QString("id %1 has no name").arg(a.id)));
        // -1 marks a name not met before. It cannot be confused with an id, since ids are
        // unsigned.
        const int other = owner.value(name, -1);
        QVERIFY2(other == -1 || other == a.id,
                 qPrintable(QString("ids %1 and %2 are both '%3'").arg(other).arg(a.id).arg(name)));
        owner.insert(name, a.id);
    }
}

void TestDeviceModel::faderLawIsMonotonic_data()
{
    QTest::addColumn<int>("id");
    // Ids from several level blocks: the four input faders, the reverb send, and ids from the DAW,
    // master and reverb return groups among others. They must share one law, so each runs the same
    // checks.
    for (int id : {16, 17, 18, 19, 20, 33, 36, 48, 51, 73, 76, 121, 124})
        QTest::addRow("%d", id) << id;
}

void TestDeviceModel::faderLawIsMonotonic()
{
    QFETCH(int, id);
    const auto pid = static_cast<uint16_t>(id);
    // Three fixed points pin the scale: 0 is silence, 103 is unity and 127 is the top. The 24
    // steps from 103 to 127 cover 6 dB, which makes 0.25 dB per step there.
    QCOMPARE(text(pid, 0), std::string("-inf"));
    QCOMPARE(text(pid, 103), std::string("0.00"));
    QCOMPARE(text(pid, 127), std::string("+6.00"));
    // Starts below any level on the scale so that the first comparison passes. The loop begins at
    // 1 because 0 reads "-inf" and has been checked as text already.
    double previous = -1e9;
    for (int32_t v = 1; v <= 127; ++v) {
        const double db = QString::fromStdString(text(pid, v)).toDouble();
        // The rise must be strict. Two neighbouring values with the same number would look
        // identical to the user, and typed text could no longer select both.
        QVERIFY2(db > previous, qPrintable(QString("value %1 is not above %2").arg(v).arg(v - 1)));
        // The text slider's editor holds 6 characters.
        QVERIFY(text(pid, v).size() <= 6);
        previous = db;
    }
}

void TestDeviceModel::displayTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("expected");
    // Below unity, around this level, a step is worth 0.5 dB: 91 lies 12 steps under 103 and gives
    // -6.00, and 78 lies 25 steps under it and gives -12.50.
    QTest::newRow("fader -6") << 16 << 91 << "-6.00";
    QTest::newRow("fader -12.5") << 18 << 78 << "-12.50";
    QTest::newRow("fader +0.25") << 33 << 104 << "+0.25";
    QTest::newRow("fader lowest") << 48 << 1 << "-90.00";
    // Pan is signed around a centre of 0. Negative values are shown with L and positive ones with
    // R, so the sign itself never appears in the text.
    QTest::newRow("pan L16") << 21 << -16 << "L16";
    QTest::newRow("pan C") << 37 << 0 << "C";
    QTest::newRow("pan R3") << 52 << 3 << "R3";
    // The steps are 20 Hz apart starting at 40 Hz: value 4 gives 40 + 4 * 20 = 120 Hz.
    QTest::newRow("hpf 40") << 4 << 0 << "40Hz";
    QTest::newRow("hpf 120") << 4 << 4 << "120Hz";
    QTest::newRow("switch on") << 11 << 1 << "ON";
    QTest::newRow("switch off") << 3 << 0 << "OFF";
    // Mix selectors count from 0 while their text counts from 1, so the highest index 3 reads "MIX
    // 4".
    QTest::newRow("mix 4") << 68 << 3 << "MIX 4";
    QTest::newRow("reverb type") << 105 << 2 << "PLATE";
    // The time scale is not even. It climbs by 0.1 s at the bottom, so 17 gives 0.3 + 1.7 = 2.0 s,
    // yet it reaches 16.0 s at 69, which steps of 0.1 s could not do.
    QTest::newRow("reverb time short") << 106 << 0 << "0.3s";
    QTest::newRow("reverb time 2 s") << 106 << 17 << "2.0s";
    QTest::newRow("reverb time long") << 106 << 69 << "16.0s";
    // Routing choices form one list: the four mixes are 0 to 3 and the eight DAW pairs follow from
    // 4, so DAW Out 15/16 is 4 + 7 = 11. What follows depends on the id: 12 is an analog pair on
    // id 60, while id 58 has an ADAT B pair at 19.
    QTest::newRow("line routing mix") << 56 << 1 << "Mix 2 L/R";
    QTest::newRow("line routing daw") << 57 << 11 << "DAW Out 15/16";
    QTest::newRow("line routing adat b") << 58 << 19 << "ADAT B In 7/8";
    QTest::newRow("digital routing analog") << 60 << 12 << "Analog In 1/2";
    QTest::newRow("digital mode") << 77 << 2 << "A:S/PDIF B:ADAT";
    // The value is a bit mask with one bit per pair. 5 has bits 0 and 2 set, which gives the first
    // and third pairs, 1/2 and 5/6. No bits at all reads NONE instead of an empty text, as
    // everyAddress requires.
    QTest::newRow("knob enables") << 78 << 5 << "1/2,5/6";
    QTest::newRow("knob enables none") << 78 << 0 << "NONE";
    // The number shown is the stored value itself, because patch values already count units from 1
    // and keep 0 for no unit.
    QTest::newRow("patch") << 5 << 3 << "FX 3";
    // Strip gains are stored in half decibels with 36 as zero: (39 - 36) * 0.5 = +1.5 dB.
    QTest::newRow("strip gain") << int(kChStripInputGain) << 39 << "+1.5dB";
    QTest::newRow("strip gain zero") << int(kChStripOutputGain) << 36 << "0.0dB";
    QTest::newRow("eq low 100 Hz") << int(kChStripEqLowFreq) << 14 << "100Hz";
    QTest::newRow("eq mid 1 kHz") << int(kChStripEqMidFreq) << 34 << "1kHz";
    QTest::newRow("eq high 12.5 kHz") << int(kChStripEqHighFreq) << 56 << "12.5kHz";
    QTest::newRow("eq q") << int(kChStripEqMidQ) << 4 << "0.71";
    QTest::newRow("threshold") << int(kChStripCompThreshold) << 40 << "-20dB";
    // The highest ratio step stands for limiting, so it has a word in place of a number.
    QTest::newRow("ratio") << int(kChStripCompRatio) << 9 << "inf:1";
    // Stored in tenths of a decibel without a sign, though shown as negative: 35 reads -3.5dB.
    QTest::newRow("gain reduction") << int(kChStripGainReduction) << 35 << "-3.5dB";
    QTest::newRow("blend") << int(kChStripBlend) << 40 << "40%";
    QTest::newRow("pre-delay") << int(kReverbPreDelay) << 20 << "20ms";
    QTest::newRow("early level off") << int(kReverbEarlyLevel) << 0 << "-inf";
    QTest::newRow("early level") << int(kReverbEarlyLevel) << 48 << "-6.0dB";
}

void TestDeviceModel::displayTexts()
{
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(text(static_cast<uint16_t>(id), value)), expected);
}

void TestDeviceModel::typedTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("value");
    // Typed numbers snap to a step of the fader law. Case, blanks and the unit do not matter, so
    // -6.5 is accepted in several spellings and lands on 90, one step of 0.5 dB under 91.
    QTest::newRow("fader -6") << 16 << "-6" << int(kOk) << 91;
    QTest::newRow("fader -6.5dB") << 16 << "-6.5dB" << int(kOk) << 90;
    QTest::newRow("fader spaced") << 17 << "  -6.5 db " << int(kOk) << 90;
    QTest::newRow("fader zero") << 48 << "0" << int(kOk) << 103;
    QTest::newRow("fader plus") << 48 << "+3" << int(kOk) << 115;
    // A number beyond the top is clamped to the highest value instead of being refused. Someone
    // typing +10 gets +6.00.
    QTest::newRow("fader above top") << 48 << "+10" << int(kOk) << 127;
    // -12.3 lies 0.2 from -12.5 and 0.3 from -12.0, so the nearer step 78 wins. The next row shows
    // that a decimal comma is understood like a point.
    QTest::newRow("fader nearest step") << 16 << "-12.3" << int(kOk) << 78;
    QTest::newRow("fader comma") << 16 << "-12,5" << int(kOk) << 78;
    // On a fader, "inf" means silence with or without the minus sign, because the scale has no
    // infinite top. A number far below the lowest step, such as -200, also ends at 0.
    QTest::newRow("fader inf") << 16 << "inf" << int(kOk) << 0;
    QTest::newRow("fader -INF") << 16 << "-INF" << int(kOk) << 0;
    QTest::newRow("fader far below") << 16 << "-200" << int(kOk) << 0;
    // Text that is not a number is an invalid argument, in contrast to a number that is merely too
    // large or too small, which is clamped.
    QTest::newRow("fader word") << 16 << "loud" << int(kErrInvalidArg) << 0;
    QTest::newRow("fader double sign") << 16 << "--6" << int(kErrInvalidArg) << 0;
    QTest::newRow("fader empty") << 16 << "" << int(kErrInvalidArg) << 0;
    QTest::newRow("pan c") << 21 << "c" << int(kOk) << 0;
    QTest::newRow("pan l3") << 21 << "l3" << int(kOk) << -3;
    QTest::newRow("pan R 5") << 22 << "R 5" << int(kOk) << 5;
    QTest::newRow("pan number") << 37 << "-4" << int(kOk) << -4;
    // L20 is clamped to the left end, -16. A side letter together with a sign is refused, because
    // L-3 could be read as either side.
    QTest::newRow("pan beyond") << 37 << "L20" << int(kOk) << -16;
    QTest::newRow("pan junk") << 21 << "middle" << int(kErrInvalidArg) << 0;
    QTest::newRow("pan signed side") << 21 << "L-3" << int(kErrInvalidArg) << 0;
    QTest::newRow("switch on") << 11 << "on" << int(kOk) << 1;
    QTest::newRow("switch Off") << 2 << " Off" << int(kOk) << 0;
    QTest::newRow("switch junk") << 2 << "maybe" << int(kErrInvalidArg) << 0;
    QTest::newRow("mix name") << 70 << "mix 2" << int(kOk) << 1;
    QTest::newRow("mix number") << 71 << "3" << int(kOk) << 2;
    // A well-formed mix name with a number that does not exist gives an out of range status, not
    // an invalid argument and not the nearest mix. Clamping would silently select a different mix.
    QTest::newRow("mix missing") << 72 << "MIX 5" << int(kErrOutOfRange) << 0;
    QTest::newRow("hpf number") << 4 << "80" << int(kOk) << 2;
    QTest::newRow("hpf hz") << 4 << "100 hz" << int(kOk) << 3;
    // 110 Hz lies exactly between 100 Hz (3) and 120 Hz (4). The tie goes to the lower value.
    QTest::newRow("hpf nearest") << 4 << "110Hz" << int(kOk) << 3;
    QTest::newRow("reverb type") << 105 << "room" << int(kOk) << 1;
    QTest::newRow("reverb type junk") << 105 << "cathedral" << int(kErrInvalidArg) << 0;
    QTest::newRow("reverb time") << 106 << "2" << int(kOk) << 17;
    // A unit scales the number before the nearest step is sought: 7000ms is 7 s. Likewise 2.04 sec
    // falls back to the 2.0 s step, 17.
    QTest::newRow("reverb time ms") << 106 << "7000ms" << int(kOk) << 51;
    QTest::newRow("reverb time sec") << 106 << "2.04 sec" << int(kOk) << 17;
    QTest::newRow("routing name") << 56 << "daw out 3/4" << int(kOk) << 5;
    QTest::newRow("routing number") << 60 << "12" << int(kOk) << 12;
    // This choice is not on the list of id 60, so its name is refused there even though it has the
    // form of a routing name. Each id accepts the names from its own list.
    QTest::newRow("routing absent") << 60 << "ADAT A In 1/2" << int(kErrInvalidArg) << 0;
    // The list becomes a bit mask: 3/4 is bit 1 and 7/8 is bit 3, together 2 + 8 = 10.
    QTest::newRow("knob list") << 78 << "3/4, 7/8" << int(kOk) << 10;
    QTest::newRow("frequency k") << int(kChStripEqMidFreq) << "1k" << int(kOk) << 34;
    QTest::newRow("frequency nearest") << int(kChStripEqMidFreq) << "1.2 kHz" << int(kOk) << 36;
    // Each band has its own lowest value. 20 Hz is below the mid band, so it clamps to 14, the
    // bottom of that band; refusedValues checks that 13 is rejected there.
    QTest::newRow("frequency below band") << int(kChStripEqMidFreq) << "20Hz" << int(kOk) << 14;
    QTest::newRow("ratio number") << int(kChStripCompRatio) << "4" << int(kOk) << 4;
    QTest::newRow("ratio text") << int(kChStripCompRatio) << "10:1" << int(kOk) << 7;
    QTest::newRow("ratio limiter") << int(kChStripCompRatio) << "inf" << int(kOk) << 9;
    QTest::newRow("attack") << int(kChStripCompAttack) << "100ms" << int(kOk) << 40;
    QTest::newRow("release seconds") << int(kChStripCompRelease) << "2s" << int(kOk) << 40;
    QTest::newRow("gain") << int(kChStripInputGain) << "-3dB" << int(kOk) << 30;
    QTest::newRow("percent") << int(kReverbDiffusion) << "55 %" << int(kOk) << 55;
    QTest::newRow("gain reduction") << int(kChStripGainReduction) << "-3.5" << int(kOk) << 35;
}

void TestDeviceModel::typedTexts()
{
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(int, value);
    // The seed must differ from every value in the rows so that an output written by a refused
    // call is noticed. In the rows with an error status the value column is just a filler and is
    // not compared.
    int32_t out = -999;
    QCOMPARE(DeviceModel::fromText(static_cast<uint16_t>(id), 0, typed.toStdString(), &out),
             status);
    if (status == kOk)
        QCOMPARE(out, value);
    else
        QCOMPARE(out, -999); // a refused text leaves the output alone
}

void TestDeviceModel::addressSet()
{
    // The channels each id lives on.
    struct Expect {
        // The second field is a count of channels, not the highest channel number: 28 means
        // channels 0 to 27.
        uint16_t id;
        uint16_t channels;
    };
    const Expect expected[] = {{0, 28},
                               {1, 28},
                               {2, 8},
                               {3, 8},
                               {4, 24},
                               {5, 28},
                               {6, 28},
                               {7, 28},
                               {14, 28},
                               {16, 28},
                               {20, 28},
                               {24, 28},
                               {25, 1},
                               {40, 1},
                               {44, 1},
                               {55, 1},
                               {56, 1},
                               {78, 1},
                               {81, 4},
                               {105, 1},
                               {106, 1},
                               {121, 1},
                               {124, 1},
                               {kChStripInputGain, 8},
                               {kChStripGainReduction, 8},
                               {kReverbPreDelay, 1},
                               {kReverbWidth, 1}};
    for (const Expect &e : expected) {
        // Testing both sides of the edge pins the count exactly: with 8 channels, 7 must exist and
        // 8 must not.
        QVERIFY2(DeviceModel::exists(e.id, static_cast<uint16_t>(e.channels - 1)),
                 qPrintable(QString::number(e.id)));
        QVERIFY2(!DeviceModel::exists(e.id, e.channels), qPrintable(QString::number(e.id)));
    }
    // Ids from the gaps in the table and from beyond its blocks. Channel 0 is enough to test,
    // because the ids in the table above all have a channel 0.
    for (uint16_t id : {15, 41, 42, 43, 79, 80, 82, 104, 107, 120, 125, 199, 222, 299, 308})
        QVERIFY2(!DeviceModel::exists(id, 0), qPrintable(QString::number(id)));
    // Fixed order, no duplicates.
    const auto &all = DeviceModel::allAddresses();
    for (size_t i = 1; i < all.size(); ++i) {
        // Strictly increasing pairs of id and channel prove the order and the absence of
        // duplicates at once. Snapshot changes are expected in this same order.
        const bool ordered = all[i - 1].id < all[i].id
            || (all[i - 1].id == all[i].id && all[i - 1].channel < all[i].channel);
        QVERIFY(ordered);
    }
}

// --- refusals ---

void TestDeviceModel::badAddressChangesNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    // The rows cover ids that do not exist and real ids one channel past their last: id 2 has
    // channels 0 to 7, so 8 is the first bad one. The final row takes both numbers to the limit of
    // uint16_t.
    QTest::newRow("id 15") << 15 << 0;
    QTest::newRow("phase on ADAT") << 2 << 8;
    QTest::newRow("hpf beyond 23") << 4 << 24;
    QTest::newRow("input 28") << 16 << 28;
    QTest::newRow("phantom group 4") << 81 << 4;
    QTest::newRow("DAW on channel 1") << 25 << 1;
    QTest::newRow("reverb time channel 1") << 106 << 1;
    QTest::newRow("strip unit 8") << int(kChStripInputGain) << 8;
    QTest::newRow("reverb channel 1") << int(kReverbPreDelay) << 1;
    QTest::newRow("id 999") << 999 << 0;
    QTest::newRow("id 65535") << 65535 << 65535;
}

void TestDeviceModel::badAddressChangesNothing()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    const auto pid = static_cast<uint16_t>(id);
    const auto ch = static_cast<uint16_t>(channel);
    DeviceModel model;
    // The saved bytes serve as a fingerprint of the model. Comparing them at the end finds a side
    // effect that a read of the refused address alone could not show.
    const auto before = model.saveState();
    std::vector<ParamChange> changes;
    int32_t v = 0;
    std::string t;
    QCOMPARE(model.get(pid, ch, &v), kErrUnknownAddress);
    // The address is judged before the value, so the status must be the same for either number.
    QCOMPARE(model.set(pid, ch, 0, 0, &changes), kErrUnknownAddress);
    QCOMPARE(model.set(pid, ch, 1, 0, &changes), kErrUnknownAddress);
    QCOMPARE(DeviceModel::defaultValue(pid, ch, &v), kErrUnknownAddress);
    QCOMPARE(DeviceModel::toText(pid, ch, 0, &t), kErrUnknownAddress);
    QCOMPARE(DeviceModel::fromText(pid, ch, "0", &v), kErrUnknownAddress);
    QVERIFY(changes.empty());
    QVERIFY(!model.isModified());
    QVERIFY(model.saveState() == before);
}

void TestDeviceModel::refusedValues_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    // Out of range rows sit one step outside the limit where they can: 128 over 127, -17 under
    // -16, 4 over mix index 3, 70 over 69.
    QTest::newRow("fader above") << 16 << 0 << 128 << int(kErrOutOfRange);
    QTest::newRow("fader below") << 16 << 0 << -1 << int(kErrOutOfRange);
    QTest::newRow("pan beyond") << 21 << 3 << -17 << int(kErrOutOfRange);
    QTest::newRow("mix 4 index") << 71 << 0 << 4 << int(kErrOutOfRange);
    QTest::newRow("reverb time") << 106 << 0 << 70 << int(kErrOutOfRange);
    QTest::newRow("mid frequency below band")
        << int(kChStripEqMidFreq) << 0 << 13 << int(kErrOutOfRange);
    // These values lie within range, so the refusal comes from the parameter being read-only.
    // Phantom power is changed through setPhantom and the patch ids through assignEffect and
    // releaseEffect, while set refuses them.
    QTest::newRow("phantom") << 81 << 0 << 1 << int(kErrReadOnly);
    QTest::newRow("gain reduction") << int(kChStripGainReduction) << 0 << 10 << int(kErrReadOnly);
    QTest::newRow("pre patch") << 5 << 0 << 1 << int(kErrReadOnly);
    QTest::newRow("post patch") << 6 << 0 << 1 << int(kErrReadOnly);
}

void TestDeviceModel::refusedValues()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    QFETCH(int, value);
    QFETCH(int, status);
    DeviceModel model;
    const auto before = model.saveState();
    std::vector<ParamChange> changes;
    QCOMPARE(
        model.set(static_cast<uint16_t>(id), static_cast<uint16_t>(channel), value, 0, &changes),
        status);
    // The call for all channels must give the same status as the single write and must not stop
    // halfway with some channels changed. The unchanged state below proves both paths leave
    // nothing behind.
    QCOMPARE(model.setAllChannels(static_cast<uint16_t>(id), value, &changes), status);
    QVERIFY(changes.empty());
    QVERIFY(!model.isModified());
    QVERIFY(model.saveState() == before);
}

void TestDeviceModel::allChannelsAndAllMixes()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    QCOMPARE(model.set(4, 0, 3, 0, &changes), kOk);
    changes.clear();
    QCOMPARE(model.setAllChannels(4, 3, &changes), kOk);
    QCOMPARE(changes.size(), size_t(23)); // channel 0 already held 3
    for (uint16_t ch = 0; ch < 24; ++ch)
        QCOMPARE(valueOf(model, 4, ch), 3);

    changes.clear();
    // The id names the first mix of a block and the call writes that block on one channel: ids 16
    // to 19, reported in mix order. Channel 4 stays at its default of 103, which shows that
    // neighbours are not touched.
    QCOMPARE(model.setAllMixes(16, 5, 80, &changes), kOk);
    const std::vector<ParamChange> expected = {{16, 5, 80}, {17, 5, 80}, {18, 5, 80}, {19, 5, 80}};
    QVERIFY(changes == expected);
    QCOMPARE(valueOf(model, 16, 4), 103);

    // Only block bases, and the whole block must accept the value.
    changes.clear();
    // Three different reasons to refuse: 17 is inside a block rather than its start, 121 starts a
    // block but has no channel 1, and 17 exceeds the pan limit of 16. None of them may report a
    // partly written block.
    QVERIFY(model.setAllMixes(17, 5, 80, &changes) < 0);
    QVERIFY(model.setAllMixes(121, 1, 80, &changes) < 0);
    QVERIFY(model.setAllMixes(21, 0, 17, &changes) < 0);
    QVERIFY(changes.empty());
}

// --- effect pool ---

void TestDeviceModel::poolExhaustion()
{
    DeviceModel model;
    QCOMPARE(model.effectUnitCount(), 8);
    std::vector<ParamChange> changes;
    // The arguments are unit type, channel and insert point. Insert point 0 is seen in id 5 and 1
    // in id 6, and the value there is the unit number counted from 1, with 0 for none. Free units
    // go out lowest first, so channel 4 receives unit 5.
    for (uint16_t ch = 0; ch < 8; ++ch) {
        QVERIFY(!model.effectUnavailable(0, ch));
        QCOMPARE(model.assignEffect(0, ch, ch % 2, &changes), kOk);
        QCOMPARE(valueOf(model, ch % 2 ? 6 : 5, ch), ch + 1);
    }
    // All eight units are held, so a ninth channel gets nothing, and the failed request must not
    // disturb the existing patches.
    QVERIFY(model.effectUnavailable(0, 8));
    const auto before = model.saveState();
    changes.clear();
    QCOMPARE(model.assignEffect(0, 8, 0, &changes), kErrNoResource);
    QVERIFY(changes.empty());
    QVERIFY(model.saveState() == before);
    // A channel that holds a unit can always keep (or move) it.
    QVERIFY(!model.effectUnavailable(0, 3));
    // Type 1 units do not exist in this device; bad arguments are refused.
    QVERIFY(model.effectUnavailable(1, 20));
    QCOMPARE(model.assignEffect(1, 20, 0, &changes), kErrNoResource);
    QCOMPARE(model.assignEffect(0, 28, 0, &changes), kErrUnknownAddress);
    // Channel 3 holds a unit, so this can fail for no reason but the insert point, which is 0 or
    // 1.
    QCOMPARE(model.assignEffect(0, 3, 2, &changes), kErrInvalidArg);

    // Releasing hands the unit to the next channel.
    QCOMPARE(model.releaseEffect(0, 2, &changes), kOk);
    // Channel 2 held unit 3 at insert point 0. After the release that unit is the one free unit,
    // so channel 8 receives number 3 rather than a new number 9.
    QCOMPARE(valueOf(model, 5, 2), 0);
    QVERIFY(!model.effectUnavailable(0, 8));
    QCOMPARE(model.assignEffect(0, 8, 1, &changes), kOk);
    QCOMPARE(valueOf(model, 6, 8), 3);
}

void TestDeviceModel::assignMovesAndResets()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    QCOMPARE(model.assignEffect(0, 4, 0, &changes), kOk);
    // The patch value is 1 while the settings of the same unit live on strip channel 0: strip
    // channels count from 0 and patch values from 1.
    const std::vector<ParamChange> patched = {{5, 4, 1}};
    QVERIFY(changes == patched); // unit 0 was at its defaults already
    QCOMPARE(model.set(kChStripOutputGain, 0, 20, 0, &changes), kOk);

    // Moving to the other insert point keeps the unit and its settings.
    changes.clear();
    QCOMPARE(model.assignEffect(0, 4, 1, &changes), kOk);
    // The new insert point is reported before the old one is cleared. The comparison includes the
    // order, so swapping the two steps in the model fails here.
    const std::vector<ParamChange> moved = {{6, 4, 1}, {5, 4, 0}};
    QVERIFY(changes == moved);
    QCOMPARE(valueOf(model, kChStripOutputGain, 0), 20);
    changes.clear();
    // Asking for the patch that already exists succeeds and reports nothing, so a repeated request
    // costs no updates.
    QCOMPARE(model.assignEffect(0, 4, 1, &changes), kOk);
    QVERIFY(changes.empty());

    // Released and handed out again: a fresh unit, back at its defaults.
    QCOMPARE(model.releaseEffect(0, 4, &changes), kOk);
    // The changes from the release are discarded here, yet the reset of the output gain still
    // appears below. The defaults are therefore restored when the unit is handed out, not when it
    // is released.
    changes.clear();
    QCOMPARE(model.assignEffect(0, 9, 0, &changes), kOk);
    // Only a setting that differed is reported: the gain goes from 20 back to 36, which is 0.0 dB.
    // It comes before the patch, so a listener sees the unit reset before it sees it connected.
    const std::vector<ParamChange> fresh = {{kChStripOutputGain, 0, 36}, {5, 9, 1}};
    QVERIFY(changes == fresh);
}

void TestDeviceModel::linkedPairHoldsTwoUnits()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    QCOMPARE(model.set(0, 2, 1, 0, &changes), kOk); // link channels 2 and 3
    // Linking does not make the two channels share a unit. Each one asks for its own, and
    // releasing one side leaves the other patched.
    QCOMPARE(model.assignEffect(0, 2, 0, &changes), kOk);
    QCOMPARE(model.assignEffect(0, 3, 0, &changes), kOk);
    QCOMPARE(valueOf(model, 5, 2), 1);
    QCOMPARE(valueOf(model, 5, 3), 2);
    QCOMPARE(model.releaseEffect(0, 3, &changes), kOk);
    QCOMPARE(valueOf(model, 5, 2), 1);
}

void TestDeviceModel::doubleRateShrinksPool()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    // Channels 0, 3, 6 up to 21 take units 1 to 8, alternating between the insert points. The
    // spacing makes channel and unit numbers differ, so a mix-up of the two would show.
    for (uint16_t ch = 0; ch < 8; ++ch)
        QCOMPARE(model.assignEffect(0, static_cast<uint16_t>(ch * 3), ch % 2, &changes), kOk);
    changes.clear();
    QCOMPARE(model.setSampleRate(96000, &changes), kOk);
    // At 96 kHz half of the units remain. The channels with units 1 to 4 keep them; the others
    // lose theirs, and the order of the reports follows the channel and not the id.
    QCOMPARE(model.effectUnitCount(), 4);
    // Units 5..8 (channels 12, 15, 18, 21) are gone, reported in channel order.
    const std::vector<ParamChange> released = {{5, 12, 0}, {6, 15, 0}, {5, 18, 0}, {6, 21, 0}};
    QVERIFY(changes == released);
    QVERIFY(model.effectUnavailable(0, 1));
    QCOMPARE(model.assignEffect(0, 1, 0, &changes), kErrNoResource);
    QVERIFY(!model.effectUnavailable(0, 9)); // holds unit 4

    // Back at a base rate nothing comes back on its own, but four units are free.
    changes.clear();
    QCOMPARE(model.setSampleRate(44100, &changes), kOk);
    QVERIFY(changes.empty());
    // Channels 0, 3, 6 and 9 still hold four units, so these four requests use up the rest.
    // Channel 7 must then find the pool empty.
    for (uint16_t ch : {1, 2, 4, 5})
        QCOMPARE(model.assignEffect(0, ch, 0, &changes), kOk);
    QVERIFY(model.effectUnavailable(0, 7));
}

// --- snapshots ---

void TestDeviceModel::snapshotRoundTrip()
{
    DeviceModel source;
    std::vector<ParamChange> changes;
    // The changes touch a signed value, a mixer level, the reverb, a patch and a strip setting, so
    // each kind has to survive the trip.
    QCOMPARE(source.set(16, 3, 70, 0, &changes), kOk);
    QCOMPARE(source.set(21, 3, -5, 0, &changes), kOk);
    QCOMPARE(source.set(105, 0, 2, 0, &changes), kOk);
    QCOMPARE(source.set(kReverbPreDelay, 0, 77, 0, &changes), kOk);
    QCOMPARE(source.assignEffect(0, 6, 1, &changes), kOk);
    QCOMPARE(source.set(kChStripCompRatio, 0, 8, 0, &changes), kOk);
    const auto block = source.snapshot();
    QVERIFY(source.snapshot() == block); // identical state, identical bytes

    DeviceModel target;
    // Guards the test itself: if a fresh model already matched the block, applying it would prove
    // nothing.
    QVERIFY(target.snapshot() != block);
    changes.clear();
    QCOMPARE(target.applySnapshot(block.data(), block.size(), &changes), kOk);
    QVERIFY(target.snapshot() == block);
    QCOMPARE(valueOf(target, 6, 6), 1);
    // Handing out a unit through assignEffect resets it to its defaults. Applying a snapshot
    // patches unit 1 as well but must keep the stored ratio of 8, so the reset must not wipe the
    // loaded settings.
    QCOMPARE(valueOf(target, kChStripCompRatio, 0), 8);
    // Every changed address reported once, in address order.
    const std::vector<ParamChange> expected = {{6, 6, 1},
                                               {16, 3, 70},
                                               {21, 3, -5},
                                               {105, 0, 2},
                                               {kChStripCompRatio, 0, 8},
                                               {kReverbPreDelay, 0, 77}};
    QVERIFY(changes == expected);
    QVERIFY(target.isModified());

    // Applying it again changes nothing.
    changes.clear();
    QCOMPARE(target.applySnapshot(block.data(), block.size(), &changes), kOk);
    QVERIFY(changes.empty());
}

void TestDeviceModel::snapshotLeavesSetupAlone()
{
    DeviceModel a;
    DeviceModel b;
    std::vector<ParamChange> changes;
    // Setup ids and phantom power differ; the mixer is the same.
    QCOMPARE(b.set(4, 0, 4, 0, &changes), kOk);
    QCOMPARE(b.set(56, 0, 7, 0, &changes), kOk);
    QCOMPARE(b.set(71, 0, 2, 0, &changes), kOk);
    QCOMPARE(b.set(70, 0, 2, 0, &changes), kOk);
    QCOMPARE(b.set(75, 0, 50, 0, &changes), kOk);
    QCOMPARE(b.set(77, 0, 3, 0, &changes), kOk);
    QCOMPARE(b.set(78, 0, 9, 0, &changes), kOk);
    QCOMPARE(b.setPhantom(2, true, &changes), kOk);
    QCOMPARE(b.setSampleRate(88200, &changes), kOk);
    // Equal bytes show that none of the differing setup values, phantom power or sample rate
    // enters the block. The next part shows the other direction: applying the block does not push
    // them back to defaults either.
    QVERIFY(a.snapshot() == b.snapshot());

    const auto block = a.snapshot();
    changes.clear();
    QCOMPARE(b.applySnapshot(block.data(), block.size(), &changes), kOk);
    QVERIFY(changes.empty());
    QCOMPARE(valueOf(b, 71, 0), 2);
    QCOMPARE(valueOf(b, 81, 2), 1);
    QCOMPARE(b.sampleRate(), 88200);
}

void TestDeviceModel::snapshotRepatchesForRate()
{
    DeviceModel source;
    std::vector<ParamChange> changes;
    for (uint16_t ch = 0; ch < 6; ++ch)
        QCOMPARE(source.assignEffect(0, ch, 0, &changes), kOk);
    const auto block = source.snapshot();

    DeviceModel target;
    // The block was made at a base rate and holds units 1 to 6, while the target now has four. The
    // snapshot must still be accepted, with the patches that cannot run left out.
    QCOMPARE(target.setSampleRate(96000, &changes), kOk);
    changes.clear();
    QCOMPARE(target.applySnapshot(block.data(), block.size(), &changes), kOk);
    for (uint16_t ch = 0; ch < 4; ++ch)
        QCOMPARE(valueOf(target, 5, ch), ch + 1);
    QCOMPARE(valueOf(target, 5, 4), 0); // unit 5 does not run at 96 kHz
    QCOMPARE(valueOf(target, 5, 5), 0);
    // Four patches and nothing more. The two dropped ones are not reported, because channels 4 and
    // 5 had no unit before and have none now.
    QCOMPARE(changes.size(), size_t(4));
}

void TestDeviceModel::corruptSnapshotRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("empty") << "empty";
    QTest::newRow("envelope only") << "header";
    QTest::newRow("truncated by one") << "truncate1";
    QTest::newRow("truncated by half") << "truncate-half";
    QTest::newRow("flipped payload bit") << "flip";
    QTest::newRow("flipped crc bit") << "flip-crc";
    QTest::newRow("wrong magic") << "magic";
    QTest::newRow("wrong version") << "version";
    QTest::newRow("length field off") << "length";
    QTest::newRow("trailing byte") << "append";
    QTest::newRow("value out of range") << "range";
    QTest::newRow("unit patched twice") << "twice";
    QTest::newRow("state block") << "state";
}

void TestDeviceModel::corruptSnapshotRefused()
{
    QFETCH(QString, damage);
    DeviceModel source;
    std::vector<ParamChange> changes;
    // The source differs from a fresh model, so a block that was wrongly accepted would leave a
    // trace in the target. The unit on channel 1 is needed by the "twice" case.
    QCOMPARE(source.set(16, 0, 50, 0, &changes), kOk);
    QCOMPARE(source.assignEffect(0, 1, 0, &changes), kOk);
    std::vector<uint8_t> block = source.snapshot();

    if (damage == "empty") {
        block.clear();
    } else if (damage == "header") {
        // 16 bytes is the length of the header, so this leaves no entries and no CRC behind it.
        block.resize(16);
    } else if (damage == "truncate1") {
        block.pop_back();
    } else if (damage == "truncate-half") {
        block.resize(block.size() / 2);
    } else if (damage == "flip") {
        // The flips in the payload and in the CRC are left without a new CRC on purpose: here the
        // checksum itself has to refuse the block.
        block[100] ^= 0x10;
    } else if (damage == "flip-crc") {
        block.back() ^= 0x01;
    } else if (damage == "magic") {
        // Magic sits at byte 0, the version at byte 4 and the length at byte 8. These cases are
        // resealed, so the CRC matches and the field's own check must do the refusing.
        block[0] = 'X';
        resealBlock(block);
    } else if (damage == "version") {
        block[4] = 2;
        resealBlock(block);
    } else if (damage == "length") {
        block[8] ^= 0x04;
        resealBlock(block);
    } else if (damage == "append") {
        block.push_back(0);
    } else if (damage == "range") {
        // Id 16 is a fader with a top of 127, so 500 cannot be valid. The offset is checked first
        // because 0 means the entry was not found.
        const size_t offset = snapshotValueOffset(block, 16, 2);
        QVERIFY(offset > 0);
        putI32(block, offset, 500);
        resealBlock(block);
    } else if (damage == "twice") {
        const size_t offset = snapshotValueOffset(block, 6, 9);
        QVERIFY(offset > 0);
        // The existing patch is in id 5 and the forged one in id 6, so the check for duplicates
        // has to span both insert points.
        putI32(block, offset, 1); // unit 1 is on channel 1 already
        resealBlock(block);
    } else if (damage == "state") {
        // This block is intact and has a correct CRC, but it is saved state and not a snapshot.
        // The two kinds must not be interchangeable; badStateRefused tests the reverse.
        block = source.saveState();
    }

    DeviceModel target;
    // The target gets a value of its own and a cleared flag, so a refused block that reset the
    // model, wrote part of its entries or raised the flag would be caught.
    QCOMPARE(target.set(20, 4, 99, 0, &changes), kOk);
    target.clearModified();
    const auto before = target.saveState();
    changes.clear();
    // For the empty case a null pointer with size 0 is passed explicitly, since data() of an empty
    // vector may or may not be null.
    QCOMPARE(target.applySnapshot(block.empty() ? nullptr : block.data(), block.size(), &changes),
             kErrCorrupt);
    QVERIFY(changes.empty());
    QVERIFY(!target.isModified());
    QVERIFY(target.saveState() == before);
}

// --- modified flag and device side ---

void TestDeviceModel::modifiedFlag()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    QVERIFY(!model.isModified());
    QCOMPARE(model.set(16, 0, 103, 0, &changes), kOk); // same value: no change
    QVERIFY(!model.isModified());
    QCOMPARE(model.set(16, 0, 10, 0, &changes), kOk);
    QVERIFY(model.isModified());
    model.clearModified();
    QVERIFY(!model.isModified());

    // Device-side changes and refused writes do not count.
    QCOMPARE(model.setPhantom(0, true, &changes), kOk);
    QCOMPARE(model.setSampleRate(96000, &changes), kOk);
    QVERIFY(model.set(16, 0, 999, 0, &changes) < 0);
    QVERIFY(!model.isModified());

    QCOMPARE(model.assignEffect(0, 0, 0, &changes), kOk);
    QVERIFY(model.isModified());
    model.clearModified();
    // Releasing on a channel without a unit counts as success, but as nothing changed the flag
    // stays clear.
    QCOMPARE(model.releaseEffect(0, 5, &changes), kOk); // held nothing
    QVERIFY(!model.isModified());
    // The flag rises, so at least one id of the block starting at 44 was not 0 by default.
    QCOMPARE(model.setAllMixes(44, 0, 0, &changes), kOk);
    QVERIFY(model.isModified());
}

void TestDeviceModel::unpluggedRefusesWrites()
{
    DeviceModel model;
    model.setPlugged(false);
    QVERIFY(!model.isPlugged());
    std::vector<ParamChange> changes;
    // Taking a snapshot and reading values work without the device, because they come from the
    // model's own memory. Only the writes below are refused.
    const auto block = model.snapshot();
    // The arguments are ones a plugged model accepts, so the status can come from nothing but the
    // missing device. Plugging it back in makes the same write succeed.
    QCOMPARE(model.set(16, 0, 10, 0, &changes), kErrNoDevice);
    QCOMPARE(model.setAllChannels(16, 10, &changes), kErrNoDevice);
    QCOMPARE(model.setAllMixes(16, 0, 10, &changes), kErrNoDevice);
    QCOMPARE(model.assignEffect(0, 0, 0, &changes), kErrNoDevice);
    QCOMPARE(model.applySnapshot(block.data(), block.size(), &changes), kErrNoDevice);
    QVERIFY(changes.empty());
    int32_t v = 0;
    QCOMPARE(model.get(16, 0, &v), kOk);
    QCOMPARE(v, 103);
    model.setPlugged(true);
    QCOMPARE(model.set(16, 0, 10, 0, &changes), kOk);
}

void TestDeviceModel::phantomAndRate()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    // This is the way to change id 81, which set refuses as read-only. The change is still
    // reported like any other, as id 81 with the group as its channel.
    QCOMPARE(model.setPhantom(1, true, &changes), kOk);
    const std::vector<ParamChange> on = {{81, 1, 1}};
    QVERIFY(changes == on);
    changes.clear();
    QCOMPARE(model.setPhantom(1, true, &changes), kOk);
    QVERIFY(changes.empty());
    // Groups run from 0 to 3, so these two lie just outside. The group is passed as a signed
    // number, and -1 must not turn into a large index.
    QVERIFY(model.setPhantom(4, true, &changes) < 0);
    QVERIFY(model.setPhantom(-1, true, &changes) < 0);

    for (int32_t hz : {44100, 48000, 88200, 96000}) {
        QCOMPARE(model.setSampleRate(hz, &changes), kOk);
        QCOMPARE(model.sampleRate(), hz);
    }
    // 47999 shows that a near miss is not rounded to 48000. After the refusals the last valid
    // rate, 96000, must still be in force.
    for (int32_t hz : {0, 32000, 47999, 192000, -48000})
        QVERIFY(model.setSampleRate(hz, &changes) < 0);
    QCOMPARE(model.sampleRate(), 96000);
    QCOMPARE(model.firmwareVersions()[0], std::string("V1.02"));
}

// --- saved state ---

void TestDeviceModel::stateRoundTrip()
{
    DeviceModel source;
    std::vector<ParamChange> changes;
    // Goes beyond a snapshot on purpose: the routing in id 56, phantom power and the rate are left
    // out of a snapshot but belong to the saved state.
    QCOMPARE(source.set(56, 0, 9, 0, &changes), kOk);
    QCOMPARE(source.set(16, 27, 1, 0, &changes), kOk);
    QCOMPARE(source.assignEffect(0, 2, 1, &changes), kOk);
    QCOMPARE(source.setPhantom(3, true, &changes), kOk);
    QCOMPARE(source.setSampleRate(88200, &changes), kOk);
    QCOMPARE(source.setSignal(5, {SignalKind::Noise, -18.5}), kOk);
    QCOMPARE(source.setSignal(-1, {SignalKind::Program, -3.0}), kOk);
    source.setAttachFault(true);
    // Unplugging has to come last, because an unplugged model refuses the writes made above.
    source.setPlugged(false);
    const auto state = source.saveState();

    DeviceModel target;
    QVERIFY(target.loadState(state.data(), state.size()));
    // Saving again must give the same bytes, which covers every stored field. The single reads
    // below then confirm that they came back in the right place.
    QVERIFY(target.saveState() == state);
    QCOMPARE(valueOf(target, 56, 0), 9);
    QCOMPARE(valueOf(target, 81, 3), 1);
    QCOMPARE(valueOf(target, 6, 2), 1);
    QCOMPARE(target.sampleRate(), 88200);
    QVERIFY(target.attachFault());
    QVERIFY(!target.isPlugged());
    QVERIFY(target.isModified());
    // The extra parentheses are needed: without them the preprocessor would take the comma inside
    // the braces as a separator between arguments of QVERIFY.
    QVERIFY((target.signal(5) == TestSignal{SignalKind::Noise, -18.5}));
    QVERIFY((target.signal(-1) == TestSignal{SignalKind::Program, -3.0}));
}

void TestDeviceModel::badStateRefused()
{
    DeviceModel source;
    std::vector<ParamChange> changes;
    QCOMPARE(source.set(16, 0, 1, 0, &changes), kOk);
    auto state = source.saveState();

    DeviceModel target;
    QCOMPARE(target.set(20, 0, 64, 0, &changes), kOk);
    const auto before = target.saveState();
    // Takes the bytes by value, so each call works on its own copy. The state is compared after
    // every attempt, which means a refused block may not even partly replace what the target
    // holds.
    auto refused = [&](std::vector<uint8_t> data) {
        return !target.loadState(data.empty() ? nullptr : data.data(), data.size())
            && target.saveState() == before;
    };
    QVERIFY(refused({}));
    QVERIFY(refused(std::vector<uint8_t>(state.begin(), state.end() - 1)));
    auto flipped = state;
    // The CRC is not rewritten, so this flip must be caught by the checksum.
    flipped[40] ^= 0x80;
    QVERIFY(refused(flipped));
    QVERIFY(refused(source.snapshot()));
    // A block that checks out but names an impossible rate.
    auto badRate = state;
    // Counted from the end: 4 bytes of CRC, 29 records of 5 bytes, 3 single bytes and the rate's
    // own 4, which puts it 4 + 145 + 3 + 4 = 156 bytes before the end. Changing the layout after
    // the rate means changing this sum.
    const size_t rateOffset = state.size() - 4 - size_t(29) * 5 - 3 - 4;
    putI32(badRate, rateOffset, 32000);
    resealBlock(badRate);
    QVERIFY(refused(badRate));
    // The control for the case above: the same offset with a valid rate must load and read back as
    // 96000. This proves that the offset really hits the rate, and that 32000 was refused for its
    // value.
    auto goodRate = state;
    putI32(goodRate, rateOffset, 96000);
    resealBlock(goodRate);
    QVERIFY(target.loadState(goodRate.data(), goodRate.size()));
    QCOMPARE(target.sampleRate(), 96000);
}

// Supplies a main() around QCoreApplication, so the tests run without a display. The .moc file is
// included below because the class with Q_OBJECT is defined in this source file, and its generated
// code needs to see that definition.
QTEST_GUILESS_MAIN(TestDeviceModel)
#include "tst_devicemodel.moc"

// Meter frames of the device model: input words from the test signals, peak
// ballistics, and the master meters from the real mix.

#include "DeviceModel.h"
#include "device/EffectParamIds.h"

#include <QtTest>

#include <cmath>

using namespace kxvdev;
using namespace kxdriver;

namespace {

constexpr double kFrame = 1.0 / 32.0; // exact in binary, so times add up exactly

// Expected meter word for a level: 102.4 steps per dB with 0 dBFS at 8192, so -20 gives 8192 -
// 2048 = 6144. From -80 down it is 0, which lets the tests use -200 for silence. The clip mark of
// 32768 is not added here.
uint32_t word(double dbfs)
{
    return dbfs <= -80.0 ? 0u : static_cast<uint32_t>(std::lround(8192.0 + 102.4 * dbfs));
}

// Each call moves the model's clock on by dt, so peak hold and compressor timing depend on how
// often this is called.
MeterFrame frameOf(DeviceModel &model, double dt = kFrame)
{
    MeterFrame frame{};
    model.nextMeterFrame(dt, &frame);
    return frame;
}

// "id:channel:value;..." applied as client writes.
void applyWrites(DeviceModel &model, const QString &writes)
{
    std::vector<ParamChange> changes;
    // Writes are applied from left to right, and an empty string applies none, which the "centre"
    // row relies on. "17:18:91;71:0:1" gives two writes.
    for (const QString &w : writes.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = w.split(':');
        QCOMPARE(p.size(), 3);
        QCOMPARE(model.set(static_cast<uint16_t>(p[0].toInt()), static_cast<uint16_t>(p[1].toInt()),
                           p[2].toInt(), 0, &changes),
                 kOk);
    }
}

// About -3.01 dB: each side gets 0.7071 of the amplitude, so the two powers add up to one. A -20
// dBFS channel at centre thus reads -23.01 on each master side, word 5836.
const double kCentre = 20.0 * std::log10(std::sqrt(0.5)); // constant-power pan, each side

} // namespace

// Drives a fresh DeviceModel in each test or row: put a test signal on a channel, change
// parameters, ask for meter frames and compare their words with values computed from dB. Words
// come in pairs, level first and held peak second: 0 to 55 for the inputs, 56 to 59 for the DAW
// return and 60 to 63 for the master. Time passes only through the frames requested, so no test
// waits on a real clock.
class TestDeviceMeters : public QObject
{
    Q_OBJECT

private slots:
    void inputWords_data();
    void inputWords();
    void peakHoldsThenFalls();
    void noiseIsDeterministicAndBounded();
    void programMoves();
    void dawReturn();
    void masterFollowsTheMix_data();
    void masterFollowsTheMix();
    void masterSumsAndClips();
    void reverbSendReachesMaster();
    void compressorReportsGainReduction();
    void outputGainActsOnTheShare();
};

void TestDeviceMeters::inputWords_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<double>("dbfs");
    // The word index is twice the parameter channel in these rows: channel 27 gives word 54 for
    // the level and 55 for the peak.
    QTest::addColumn<int>("wordIndex");
    QTest::addColumn<uint>("expected");
    // Parameter channel 18 is "ADAT B1" (channel index 16): words 36 and 37.
    QTest::newRow("ADAT B1 -20") << 18 << -20.0 << 36 << 6144u;
    // 8192 - 614.4 = 7577.6, which rounds to 7578; cutting off the fraction would give 7577.
    QTest::newRow("ANLG 1 -6") << 0 << -6.0 << 0 << 7578u;
    QTest::newRow("SPDIF A1 -30") << 16 << -30.0 << 32 << 5120u;
    QTest::newRow("SPDIF B2 -1") << 27 << -1.0 << 54 << 8090u;
    // 8192 - 8140.8 = 51.2, so the scale runs down to small values before the floor at -80 cuts it
    // to 0.
    QTest::newRow("just above -80") << 26 << -79.5 << 52 << 51u;
    QTest::newRow("below -80") << 5 << -80.5 << 10 << 0u;
    // Full scale itself already counts as clipping: 8192 for the level plus 32768 for the clip. A
    // signal of +3 gives the same word, as the level part stops at 8192.
    QTest::newRow("full scale clips") << 3 << 0.0 << 6 << 40960u;
    QTest::newRow("above full scale clips") << 10 << 3.0 << 20 << 40960u;
}

void TestDeviceMeters::inputWords()
{
    QFETCH(int, channel);
    QFETCH(double, dbfs);
    QFETCH(int, wordIndex);
    QFETCH(uint, expected);
    DeviceModel model;
    QCOMPARE(model.setSignal(channel, {SignalKind::Sine, dbfs}), kOk);
    for (int i = 0; i < 3; ++i) {
        const MeterFrame frame = frameOf(model);
        QCOMPARE(frame[static_cast<size_t>(wordIndex)], expected);
        QCOMPARE(frame[static_cast<size_t>(wordIndex + 1)], expected); // a sine's peak is its level
        // Only the 56 input words must stay at 0; the master words after them do react to the
        // signal.
        for (int w = 0; w < 56; ++w) {
            if (w != wordIndex && w != wordIndex + 1)
                QCOMPARE(frame[static_cast<size_t>(w)], 0u);
        }
    }
}

void TestDeviceMeters::peakHoldsThenFalls()
{
    DeviceModel model;
    QCOMPARE(model.setSignal(0, {SignalKind::Sine, -10.0}), kOk);
    MeterFrame frame = frameOf(model, 0.25);
    QCOMPARE(frame[1], word(-10.0));
    QCOMPARE(model.setSignal(0, {}), kOk);
    // Held for 1.5 s, then 20 dB/s down.
    struct Step {
        double at;
        double peakDb;
    };
    // Times count from the last frame that had the signal. At 2.0 s the peak has fallen for 0.5 s,
    // 10 dB, to -20; at 5.25 s for 3.75 s, 75 dB, to -85, which is below the floor and reads 0.
    const Step steps[] = {{0.25, -10}, {1.0, -10}, {1.5, -10}, {2.0, -20},
                          {2.5, -30},  {4.5, -70}, {5.25, -85}};
    double t = 0.0;
    for (const Step &s : steps) {
        while (t < s.at) {
            frame = frameOf(model, 0.25);
            t += 0.25;
        }
        // The level word drops to 0 in the first frame without signal; only the peak word holds.
        QCOMPARE(frame[0], 0u);
        QVERIFY2(frame[1] == word(s.peakDb),
                 qPrintable(QString("at %1 s: %2").arg(s.at).arg(frame[1])));
    }
    // A new, higher peak takes over at once.
    QCOMPARE(model.setSignal(0, {SignalKind::Sine, -3.0}), kOk);
    frame = frameOf(model, 0.25);
    QCOMPARE(frame[1], word(-3.0));
}

void TestDeviceMeters::noiseIsDeterministicAndBounded()
{
    DeviceModel a;
    DeviceModel b;
    // Two separate models get the same calls, so equal frames show that the noise depends on
    // nothing outside the model.
    for (DeviceModel *m : {&a, &b})
        QCOMPARE(m->setSignal(7, {SignalKind::Noise, -12.0}), kOk);
    QSet<uint32_t> levels;
    for (int i = 0; i < 60; ++i) {
        const MeterFrame fa = frameOf(a);
        const MeterFrame fb = frameOf(b);
        QVERIFY(fa == fb);
        // The noise level may wander up to 6 dB below its nominal value but never above it: words
        // 6349 to 6963.
        QVERIFY(fa[14] <= word(-12.0) && fa[14] >= word(-18.0));
        QVERIFY(fa[15] >= fa[14]);
        levels.insert(fa[14]);
    }
    // Guards against a constant level, which would pass the bounds above.
    QVERIFY(levels.size() > 10);
}

void TestDeviceMeters::programMoves()
{
    DeviceModel model;
    QCOMPARE(model.setSignal(2, {SignalKind::Program, -6.0}), kOk);
    uint32_t low = 0xFFFFFFFF, high = 0;
    // 320 frames of 1/32 s cover ten seconds, long enough for the level to come within 4 dB of
    // nominal and to fall at least 10 dB below it.
    for (int i = 0; i < 32 * 10; ++i) {
        const MeterFrame f = frameOf(model);
        QVERIFY(f[4] <= word(-6.0));
        QVERIFY(f[5] >= f[4]);
        low = std::min(low, f[4]);
        high = std::max(high, f[4]);
    }
    QVERIFY(high >= word(-10.0));
    QVERIFY(low <= word(-16.0));
}

void TestDeviceMeters::dawReturn()
{
    DeviceModel model;
    // Channel -1 selects the DAW return instead of an input.
    QCOMPARE(model.setSignal(-1, {SignalKind::Sine, -10.0}), kOk);
    MeterFrame f = frameOf(model);
    for (int w : {56, 57, 58, 59})
        QCOMPARE(f[static_cast<size_t>(w)], word(-10.0));
    // The DAW is stereo: its balance at centre leaves it at full level on both sides.
    QCOMPARE(f[60], word(-10.0));
    QCOMPARE(f[62], word(-10.0));
    applyWrites(model, "29:0:0");
    f = frameOf(model);
    QCOMPARE(f[60], 0u);
    QCOMPARE(f[56], word(-10.0)); // its own meter does not care
}

void TestDeviceMeters::masterFollowsTheMix_data()
{
    QTest::addColumn<QString>("writes");
    QTest::addColumn<double>("leftDb");
    QTest::addColumn<double>("rightDb");
    const double c = -20.0 + kCentre;
    QTest::newRow("centre") << "" << c << c;
    QTest::newRow("muted in the selected mix") << "11:18:0" << -200.0 << -200.0;
    QTest::newRow("muted in another mix") << "12:18:0" << c << c;
    QTest::newRow("fader at -inf") << "16:18:0" << -200.0 << -200.0;
    // A fader value of 91 stands for -6 dB, on the channel and on the master alike.
    QTest::newRow("fader at -6") << "16:18:91" << c - 6 << c - 6;
    QTest::newRow("master fader down") << "48:0:0" << -200.0 << -200.0;
    QTest::newRow("master fader -6") << "48:0:91" << c - 6 << c - 6;
    QTest::newRow("master off") << "44:0:0" << -200.0 << -200.0;
    // Hard left puts the full power on one side, so it reads -20 and not -23.01.
    QTest::newRow("pan hard left") << "21:18:-16" << -20.0 << -200.0;
    // The master balance only takes away: the right side stays at its centre level while the left
    // goes silent.
    QTest::newRow("master balance right") << "52:0:16" << -200.0 << c;
    QTest::newRow("mix 2 selected") << "17:18:91;71:0:1" << c - 6 << c - 6;
    QTest::newRow("mix 2 muted, mix 2 selected") << "12:18:0;71:0:1" << -200.0 << -200.0;
    QTest::newRow("DAW section mix is not the master's") << "17:18:91;70:0:1" << c << c;
    QTest::newRow("channel inactive") << "1:18:0" << -200.0 << -200.0;
    QTest::newRow("solo is the editor's business") << "7:18:1;7:0:1" << c << c;
}

void TestDeviceMeters::masterFollowsTheMix()
{
    QFETCH(QString, writes);
    QFETCH(double, leftDb);
    QFETCH(double, rightDb);
    DeviceModel model;
    QCOMPARE(model.setSignal(18, {SignalKind::Sine, -20.0}), kOk);
    applyWrites(model, writes);
    const MeterFrame f = frameOf(model);
    // The input meter is taken ahead of the mix, so it reads the same in every row, even with the
    // channel muted or inactive.
    QCOMPARE(f[36], 6144u);
    QCOMPARE(f[60], word(leftDb));
    QCOMPARE(f[62], word(rightDb));
}

void TestDeviceMeters::masterSumsAndClips()
{
    DeviceModel model;
    QCOMPARE(model.setSignal(0, {SignalKind::Sine, -20.0}), kOk);
    QCOMPARE(model.setSignal(18, {SignalKind::Sine, -20.0}), kOk);
    // Each channel reaches the left side at -23.01 dB; together they give -16.99, word 6452.
    MeterFrame f = frameOf(model);
    // Two equal signals add as amplitudes: +6.02 dB.
    QCOMPARE(f[60], word(-20.0 + kCentre + 20.0 * std::log10(2.0)));

    QCOMPARE(model.setSignal(18, {}), kOk);
    QCOMPARE(model.setSignal(0, {SignalKind::Sine, 0.0}), kOk);
    // Fader value 127 adds 6 dB, so the master sees 6 - 3.01 = +2.99 dB and clips.
    applyWrites(model, "16:0:127");
    f = frameOf(model);
    QCOMPARE(f[0], 8192u + 32768u);
    QCOMPARE(f[60], 8192u + 32768u);
    QCOMPARE(f[61], 8192u + 32768u);
    applyWrites(model, "48:0:80"); // -11.5 dB master: below full scale again
    f = frameOf(model);
    // 6 - 3.01 - 11.5 = -8.51 dB, so the level word loses its clip mark in the very next frame.
    QCOMPARE(f[60], word(6.0 + kCentre - 11.5));
    QVERIFY(f[61] >= 32768u); // the clip stays on the held peak
}

void TestDeviceMeters::reverbSendReachesMaster()
{
    DeviceModel model;
    QCOMPARE(model.setSignal(4, {SignalKind::Sine, -20.0}), kOk);
    const uint32_t dry = frameOf(model)[60];
    applyWrites(model, "20:4:103");
    const uint32_t wet = frameOf(model)[60];
    QVERIFY(wet > dry);
    applyWrites(model, "121:0:0");
    // Word 60 is a level without peak hold, so nothing of the louder frame lingers and the dry
    // value must return exactly.
    QCOMPARE(frameOf(model)[60], dry);
}

void TestDeviceMeters::compressorReportsGainReduction()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    QCOMPARE(model.setSignal(18, {SignalKind::Sine, -5.0}), kOk);
    frameOf(model);
    QVERIFY(model.takeDeviceChanges().empty()); // no unit, no reduction
    QCOMPARE(model.assignEffect(0, 18, 0, &changes), kOk);
    // Defaults: -20 dB threshold, 3:1 ratio: 15 dB over gives 10 dB of reduction.
    MeterFrame f;
    // 32 frames are one second, enough for the reduction to settle at its final value.
    for (int i = 0; i < 32; ++i)
        f = frameOf(model);
    int32_t gr = 0;
    QCOMPARE(model.get(kChStripGainReduction, 0, &gr), kOk);
    // The reduction is reported in tenths of a dB: 100 means 10 dB.
    QCOMPARE(gr, 100);
    const auto reported = model.takeDeviceChanges();
    const std::vector<ParamChange> latest = {{kChStripGainReduction, 0, 100}};
    QVERIFY(reported == latest); // one entry per address, its latest value
    QCOMPARE(f[36], word(-5.0)); // the input meter shows the input
    // The master gets the compressed signal: -5 less 10 dB of reduction, then the centre pan.
    QCOMPARE(f[60], word(-15.0 + kCentre));

    // Compressor off: the reduction releases back to 0, reported as it goes.
    QCOMPARE(model.set(kChStripCompOn, 0, 0, 0, &changes), kOk);
    for (int i = 0; i < 32 * 3; ++i)
        f = frameOf(model);
    QCOMPARE(model.get(kChStripGainReduction, 0, &gr), kOk);
    QCOMPARE(gr, 0);
    const auto released = model.takeDeviceChanges();
    QCOMPARE(released.size(), size_t(1));
    QCOMPARE(released[0].value, 0);
    QCOMPARE(f[60], word(-5.0 + kCentre));
}

void TestDeviceMeters::outputGainActsOnTheShare()
{
    DeviceModel model;
    std::vector<ParamChange> changes;
    QCOMPARE(model.setSignal(9, {SignalKind::Sine, -30.0}), kOk); // below the threshold
    QCOMPARE(model.assignEffect(0, 9, 1, &changes), kOk);
    QCOMPARE(model.set(kChStripOutputGain, 0, 24, 0, &changes), kOk); // -6 dB
    QCOMPARE(frameOf(model)[60], word(-36.0 + kCentre));
    QCOMPARE(model.set(kChStripBlend, 0, 0, 0, &changes),
             kOk); // all unprocessed, still through the output
    QCOMPARE(model.set(kChStripCompMakeup, 0, 20, 0, &changes), kOk);
    // Make-up gain belongs to the processed path, so with the blend at 0 it changes nothing, while
    // the -6 dB output gain still applies.
    QCOMPARE(frameOf(model)[60], word(-36.0 + kCentre));
    QCOMPARE(model.set(kChStripBlend, 0, 100, 0, &changes),
             kOk); // make-up +10 dB on the processed share
    // -30 + 10 make-up - 6 output gain = -26 dB, before the pan.
    QCOMPARE(frameOf(model)[60], word(-26.0 + kCentre));
    QCOMPARE(model.set(kChStripGateOn, 0, 1, 0, &changes), kOk);
    QCOMPARE(model.set(kChStripGateThreshold, 0, 60, 0, &changes),
             kOk); // -20 dB gate closes on -30 dB
    QCOMPARE(frameOf(model)[60], 0u);
    QCOMPARE(model.releaseEffect(0, 9, &changes), kOk);
    // Releasing the unit takes its gate and gains out of the path, so the plain -30 dB signal is
    // back in the next frame.
    QCOMPARE(frameOf(model)[60], word(-30.0 + kCentre));
}

QTEST_GUILESS_MAIN(TestDeviceMeters)
#include "tst_devicemeters.moc"

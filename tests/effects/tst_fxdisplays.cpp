// The arithmetic behind the effect panels' displays: the EQ curve, the
// reverb's decay shape, and the dynamics transfer curve.

#include "DecayShape.h"
#include "DecayView.h"
#include "EqResponse.h"
#include "FxParamModel.h"
#include "InProcessDevice.h"
#include "device/EffectParamIds.h"

#include <QtTest>

#include <cmath>

class TestFxDisplays : public QObject
{
    Q_OBJECT

private slots:
    void eqBands_data();
    void eqBands();
    void eqFollowsTheSampleRate();
    void eqSumsItsBands();
    void decayTail_data();
    void decayTail();
    void earlyReflections();
    void decayAxisHoldsTheTail_data();
    void decayAxisHoldsTheTail();
    void decayLineAndFillAreOneCurve_data();
    void decayLineAndFillAreOneCurve();
};

void TestFxDisplays::eqBands_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("gainDb");
    QTest::addColumn<double>("frequency");
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("atHz");
    QTest::addColumn<double>("expectedDb");
    QTest::addColumn<double>("tolerance");
    // A peak gives its full gain at its centre and nothing far away.
    QTest::newRow("peak at its centre")
        << int(EqResponse::Peak) << 6.0 << 1000.0 << 1.4 << 1000.0 << 6.0 << 0.01;
    QTest::newRow("peak cut at its centre")
        << int(EqResponse::Peak) << -12.0 << 2500.0 << 4.0 << 2500.0 << -12.0 << 0.01;
    QTest::newRow("narrow peak an octave away")
        << int(EqResponse::Peak) << 12.0 << 1000.0 << 8.0 << 2000.0 << 0.0 << 0.5;
    QTest::newRow("peak two decades away")
        << int(EqResponse::Peak) << 12.0 << 1000.0 << 1.0 << 20.0 << 0.0 << 0.1;
    // A shelf gives its gain well past its corner, half of it at the corner.
    QTest::newRow("low shelf below")
        << int(EqResponse::LowShelf) << 9.0 << 200.0 << 0.71 << 20.0 << 9.0 << 0.2;
    QTest::newRow("low shelf at the corner")
        << int(EqResponse::LowShelf) << 9.0 << 200.0 << 0.71 << 200.0 << 4.5 << 0.05;
    QTest::newRow("low shelf above")
        << int(EqResponse::LowShelf) << 9.0 << 200.0 << 0.71 << 10000.0 << 0.0 << 0.05;
    QTest::newRow("high shelf above")
        << int(EqResponse::HighShelf) << -6.0 << 2000.0 << 0.71 << 18000.0 << -6.0 << 0.3;
    QTest::newRow("high shelf below")
        << int(EqResponse::HighShelf) << -6.0 << 2000.0 << 0.71 << 50.0 << 0.0 << 0.05;
    QTest::newRow("flat band") << int(EqResponse::Peak) << 0.0 << 1000.0 << 0.71 << 1000.0 << 0.0
                               << 1e-9;
}

void TestFxDisplays::eqBands()
{
    QFETCH(int, shape);
    QFETCH(double, gainDb);
    QFETCH(double, frequency);
    QFETCH(double, q);
    QFETCH(double, atHz);
    QFETCH(double, expectedDb);
    QFETCH(double, tolerance);
    const double db =
        EqResponse::bandDb(EqResponse::Shape(shape), {gainDb, frequency, q}, atHz, 48000);
    QVERIFY2(std::abs(db - expectedDb) <= tolerance, qPrintable(QString::number(db)));
}

void TestFxDisplays::eqFollowsTheSampleRate()
{
    // Near the top of the band the digital section depends on the rate: a
    // high shelf at 16 kHz reads differently at 20 kHz for 44.1 and 96 kHz.
    const EqResponse::Band shelf{12.0, 16000.0, 0.71};
    const double at44 = EqResponse::bandDb(EqResponse::HighShelf, shelf, 20000, 44100);
    const double at96 = EqResponse::bandDb(EqResponse::HighShelf, shelf, 20000, 96000);
    QVERIFY2(std::abs(at44 - at96) > 0.5, qPrintable(QString("%1 %2").arg(at44).arg(at96)));
    // A corner above Nyquist is held below it instead of breaking the curve.
    const double high = EqResponse::bandDb(EqResponse::Peak, {6.0, 30000.0, 1.0}, 20000, 44100);
    QVERIFY(std::isfinite(high));
}

void TestFxDisplays::eqSumsItsBands()
{
    EqResponse eq;
    eq.low = {6.0, 100.0, 0.71};
    eq.mid = {-4.0, 1000.0, 2.0};
    eq.high = {3.0, 8000.0, 0.71};
    for (double hz : {30.0, 300.0, 1000.0, 5000.0, 15000.0}) {
        const double sum = EqResponse::bandDb(EqResponse::LowShelf, eq.low, hz, eq.sampleRate)
            + EqResponse::bandDb(EqResponse::Peak, eq.mid, hz, eq.sampleRate)
            + EqResponse::bandDb(EqResponse::HighShelf, eq.high, hz, eq.sampleRate);
        QCOMPARE(eq.magnitudeDb(hz), sum);
    }
    eq.on = false;
    QCOMPARE(eq.magnitudeDb(100.0), 0.0);
}

void TestFxDisplays::decayTail_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("preDelayMs");
    QTest::addColumn<double>("damping");
    QTest::newRow("short room") << 0.5 << 2.0 << 0.3;
    QTest::newRow("hall") << 2.8 << 28.0 << 0.4;
    QTest::newRow("undamped cathedral") << 7.5 << 45.0 << 0.0;
    QTest::newRow("fully damped") << 3.0 << 0.0 << 1.0;
}

void TestFxDisplays::decayTail()
{
    QFETCH(double, time);
    QFETCH(double, preDelayMs);
    QFETCH(double, damping);
    DecayShape s;
    s.timeSeconds = time;
    s.preDelayMs = preDelayMs;
    s.damping = damping;
    // Nothing before the pre-delay; the tail falls 60 dB over the reverb time.
    QVERIFY(s.tailStart() >= preDelayMs / 1000.0);
    QVERIFY(s.tailDb(preDelayMs / 1000.0 * 0.99) <= -1000);
    const double start = s.tailDb(s.tailStart());
    QCOMPARE(s.tailDb(s.tailStart() + time), start - 60.0);
    // The high band never outlasts the low band, and dies sooner when damped.
    QVERIFY(s.highTimeSeconds() <= time);
    QCOMPARE(s.highTimeSeconds() < time, damping > 0);
    QVERIFY(s.tailDb(s.tailStart() + time / 2, true) <= s.tailDb(s.tailStart() + time / 2));
}

void TestFxDisplays::earlyReflections()
{
    DecayShape s;
    s.preDelayMs = 30;
    s.roomSize = 0.2;
    const auto small = s.earlyReflections();
    QVERIFY(!small.empty());
    for (const auto &r : small) {
        QVERIFY(r.time > 0.030);
        QVERIFY(r.levelDb <= s.earlyLevelDb);
    }
    // A larger room spreads them further; more diffusion makes more of them.
    s.roomSize = 1.0;
    QVERIFY(s.earlyReflections().back().time > small.back().time);
    s.diffusion = 1.0;
    QVERIFY(s.earlyReflections().size() > small.size());
    // Early level at -inf: none.
    s.earlyLevelDb = -1000;
    QVERIFY(s.earlyReflections().empty());
}

void TestFxDisplays::decayAxisHoldsTheTail_data()
{
    QTest::addColumn<double>("time");
    QTest::newRow("0.3 s") << 0.3;
    QTest::newRow("1.9 s") << 1.9;
    QTest::newRow("5.0 s") << 5.0;
    QTest::newRow("16 s") << 16.0;
}

void TestFxDisplays::decayAxisHoldsTheTail()
{
    QFETCH(double, time);
    DecayShape s;
    s.timeSeconds = time;
    s.preDelayMs = 200;
    const double axis = DecayView::axisSeconds(s);
    QVERIFY(axis >= s.tailStart() + time);
    // Not much more than needed: the tail fills most of the display.
    QVERIFY(axis <= (s.tailStart() + time * 1.1) + 1.0);
}

void TestFxDisplays::decayLineAndFillAreOneCurve_data()
{
    QTest::addColumn<int>("time"); // device value of the reverb time
    QTest::addColumn<int>("damping");
    QTest::newRow("2 s, damped 50 %") << 17 << 50;
    QTest::newRow("2 s, damped 100 %") << 17 << 100;
    QTest::newRow("3 s, undamped") << 27 << 0;
}

// The decay as drawn: the bright line along the top of the fill runs as far
// as the fill does, to where the RT60 tail meets the floor.
void TestFxDisplays::decayLineAndFillAreOneCurve()
{
    QFETCH(int, time);
    QFETCH(int, damping);
    InProcessDevice device;
    QCOMPARE(device.memoryApi()->SetParam(106, 0, time, 0, 0, 1), 0);
    QCOMPARE(device.memoryApi()->SetParam(kxdriver::kReverbDamping, 0, damping, 0, 0, 1), 0);
    FxParamModel model({106, kxdriver::kReverbPreDelay, kxdriver::kReverbEarlyLevel,
                        kxdriver::kReverbRoomSize, kxdriver::kReverbDiffusion,
                        kxdriver::kReverbDamping});
    model.setDriver(device.memoryApi());
    model.setChannel(0);
    const QColor accent(40, 170, 200);
    DecayView view(model, accent, nullptr);
    view.resize(496, 98);
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    model.setDriver(nullptr);

    // The line is the only thing drawn in the lighter accent.
    const QColor line = accent.lighter(140);
    const auto isLine = [&](QRgb px) {
        return std::abs(qRed(px) - line.red()) <= 24 && std::abs(qGreen(px) - line.green()) <= 24
            && std::abs(qBlue(px) - line.blue()) <= 24;
    };
    int lastLineColumn = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (isLine(image.pixel(x, y)))
                lastLineColumn = x;
    QVERIFY(lastLineColumn >= 0);

    // Where the fill ends: the tail 66 dB down, or the axis' end.
    const DecayShape s = view.shape();
    const double span = DecayView::axisSeconds(s);
    const QRectF plot = QRectF(view.rect()).adjusted(2, 2, -2, -2).adjusted(4, 4, -4, -12);
    const double fillEnd = std::min(span, s.tailStart() + s.timeSeconds * 1.05);
    const double fillEndX = plot.left() + plot.width() * fillEnd / span;
    QVERIFY2(
        std::abs(lastLineColumn - fillEndX) <= 3,
        qPrintable(
            QStringLiteral("line ends at x %1, fill at %2").arg(lastLineColumn).arg(fillEndX)));
}

QTEST_MAIN(TestFxDisplays)

#include "tst_fxdisplays.moc"

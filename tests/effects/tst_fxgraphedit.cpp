// The channel strip's graphs as handles: a band's node dragged for frequency
// and gain, the wheel on a node for Q, a double-click for the band's
// defaults, and the dynamics curve dragged for threshold and ratio; every
// change written to the device. And the reverb's decay following its type.

#include "DecayShape.h"
#include "DecayView.h"
#include "DynamicsView.h"
#include "EqCurveView.h"
#include "FxParamModel.h"
#include "InProcessDevice.h"
#include "device/EffectParamIds.h"
#include "device/IMemoryApi.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace kxdriver;

namespace {

constexpr int kUnit = 2;

QList<uint16_t> unitIds()
{
    QList<uint16_t> ids;
    for (uint16_t id = kChStripFirstId; id <= kChStripLastId; ++id)
        ids.append(id);
    return ids;
}

void send(QWidget *w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A hand's drag: press at `from`, small moves, release at from + by.
void drag(QWidget *w, QPointF from, QPointF by)
{
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        send(w, QEvent::MouseMove, from + by * (i / 10.0), Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

void wheel(QWidget *w, QPointF at, int delta)
{
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &event);
}

// The device's own value for what a user would type.
int deviceValue(IMemoryApi *api, uint16_t id, const QString &text)
{
    int32_t value = -1;
    const std::u16string typed = text.toStdU16String();
    return api->TextToParam(id, kUnit, typed.c_str(), &value) == 0 ? value : -1;
}

} // namespace

class TestFxGraphEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nodeDragWritesFrequencyAndGain_data();
    void nodeDragWritesFrequencyAndGain();
    void wheelOnANodeStepsItsQ_data();
    void wheelOnANodeStepsItsQ();
    void doubleClickResetsTheBand();
    void pressBesideTheNodesChangesNothing();
    void dynamicsDragSetsThresholdAndRatio_data();
    void dynamicsDragSetsThresholdAndRatio();
    void decayFollowsTheType();
    void decayViewFollowsTheDevice();

private:
    std::unique_ptr<InProcessDevice> m_device;
    std::unique_ptr<FxParamModel> m_model;
    std::unique_ptr<EqCurveView> m_eq;
    std::unique_ptr<DynamicsView> m_dynamics;
};

void TestFxGraphEdit::init()
{
    m_device = std::make_unique<InProcessDevice>();
    m_model = std::make_unique<FxParamModel>(unitIds());
    m_model->setDriver(m_device->memoryApi());
    m_model->setChannel(kUnit);
    m_eq = std::make_unique<EqCurveView>(*m_model, QColor(40, 170, 200), nullptr);
    m_eq->resize(288, 100);
    m_dynamics = std::make_unique<DynamicsView>(*m_model, QColor(230, 160, 40), nullptr);
    m_dynamics->resize(130, 100);
}

void TestFxGraphEdit::cleanup()
{
    m_eq.reset();
    m_dynamics.reset();
    m_model.reset();
    m_device.reset();
}

void TestFxGraphEdit::nodeDragWritesFrequencyAndGain_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("octaves"); // across, in octaves of the axis
    QTest::addColumn<double>("db");      // up, in dB of the axis
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("gain");
    // From the defaults: low 100 Hz, mid 1 kHz, high 8 kHz, all 0 dB.
    QTest::newRow("mid up 6 dB") << 1 << 0.0 << 6.0 << "1kHz"
                                 << "+6.0dB";
    QTest::newRow("mid an octave up, 4.5 dB down") << 1 << 1.0 << -4.5 << "2kHz"
                                                   << "-4.5dB";
    QTest::newRow("low an octave down, up 3 dB") << 0 << -1.0 << 3.0 << "50Hz"
                                                 << "+3.0dB";
    QTest::newRow("high down 12 dB") << 2 << 0.0 << -12.0 << "8kHz"
                                     << "-12.0dB";
    // Beyond the band's range and the gain's: held at their ends.
    QTest::newRow("high far right, far up") << 2 << 3.0 << 40.0 << "20kHz"
                                            << "+18.0dB";
}

void TestFxGraphEdit::nodeDragWritesFrequencyAndGain()
{
    QFETCH(int, band);
    QFETCH(double, octaves);
    QFETCH(double, db);
    QFETCH(QString, frequency);
    QFETCH(QString, gain);
    const uint16_t gainId =
        QList<uint16_t>{kChStripEqLowGain, kChStripEqMidGain, kChStripEqHighGain}.at(band);
    const uint16_t freqId = gainId + 1;
    const QPointF node = m_eq->nodePosition(band);
    const QPointF by(m_eq->xOf(1000.0 * std::pow(2.0, octaves)) - m_eq->xOf(1000.0),
                     m_eq->yOf(db) - m_eq->yOf(0));
    drag(m_eq.get(), node, by);

    IMemoryApi *api = m_device->memoryApi();
    QCOMPARE(m_device->get(gainId, kUnit), deviceValue(api, gainId, gain));
    QCOMPARE(m_device->get(freqId, kUnit), deviceValue(api, freqId, frequency));
    // The other bands are untouched.
    for (uint16_t other : {kChStripEqLowGain, kChStripEqMidGain, kChStripEqHighGain})
        if (other != gainId)
            QCOMPARE(m_device->get(other, kUnit), m_device->defaultValue(other, kUnit));
    // The node follows to where it was dragged (as far as the ranges allow).
    if (octaves < 2 && std::abs(db) < 18)
        QVERIFY(QLineF(m_eq->nodePosition(band), node + by).length() < 3);
}

void TestFxGraphEdit::wheelOnANodeStepsItsQ_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("steps");
    QTest::newRow("a notch up") << 120 << 1;
    QTest::newRow("two notches down") << -240 << -2;
    QTest::newRow("half notches add up") << 60 << 0; // sent twice below
}

void TestFxGraphEdit::wheelOnANodeStepsItsQ()
{
    QFETCH(int, delta);
    QFETCH(int, steps);
    const int before = m_device->get(kChStripEqMidQ, kUnit);
    wheel(m_eq.get(), m_eq->nodePosition(1), delta);
    QCOMPARE(m_device->get(kChStripEqMidQ, kUnit), before + steps);
    if (delta == 60) {
        wheel(m_eq.get(), m_eq->nodePosition(1), delta);
        QCOMPARE(m_device->get(kChStripEqMidQ, kUnit), before + 1);
    }
    QCOMPARE(m_device->get(kChStripEqLowQ, kUnit), m_device->defaultValue(kChStripEqLowQ, kUnit));
}

void TestFxGraphEdit::doubleClickResetsTheBand()
{
    IMemoryApi *api = m_device->memoryApi();
    for (auto [id, value] : {std::pair{kChStripEqHighGain, 50},
                             {kChStripEqHighFreq, 40},
                             {kChStripEqHighQ, 20},
                             {kChStripEqMidGain, 20}})
        QCOMPARE(api->SetParam(id, kUnit, value, 0, 0, 1), 0);
    QCoreApplication::processEvents();
    const QPointF node = m_eq->nodePosition(2);
    send(m_eq.get(), QEvent::MouseButtonPress, node, Qt::LeftButton);
    send(m_eq.get(), QEvent::MouseButtonRelease, node, Qt::NoButton);
    send(m_eq.get(), QEvent::MouseButtonDblClick, node, Qt::LeftButton);
    send(m_eq.get(), QEvent::MouseButtonRelease, node, Qt::NoButton);
    for (uint16_t id : {kChStripEqHighGain, kChStripEqHighFreq, kChStripEqHighQ})
        QCOMPARE(m_device->get(id, kUnit), m_device->defaultValue(id, kUnit));
    QCOMPARE(m_device->get(kChStripEqMidGain, kUnit), 20); // another band's stays
}

void TestFxGraphEdit::pressBesideTheNodesChangesNothing()
{
    // Low at 100 Hz, mid at 1 kHz: between them on the 0 dB line nothing is grabbed.
    const QPointF between(m_eq->xOf(316), m_eq->yOf(0));
    QCOMPARE(m_eq->nodeAt(between), -1);
    drag(m_eq.get(), between, QPointF(30, -30));
    wheel(m_eq.get(), between, 240);
    for (uint16_t id = kChStripEqLowGain; id <= kChStripEqHighQ; ++id)
        QCOMPARE(m_device->get(id, kUnit), m_device->defaultValue(id, kUnit));
}

void TestFxGraphEdit::dynamicsDragSetsThresholdAndRatio_data()
{
    QTest::addColumn<int>("db");    // across, in dB of the input axis
    QTest::addColumn<int>("steps"); // down, in ratio steps
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("ratio");
    // From the defaults: -20 dB, 3:1.
    QTest::newRow("threshold down 10 dB") << -10 << 0 << "-30dB"
                                          << "3:1";
    QTest::newRow("ratio up two steps") << 0 << 2 << "-20dB"
                                        << "6:1";
    QTest::newRow("both") << 8 << -2 << "-12dB"
                          << "1.5:1";
    QTest::newRow("held at the ends") << 40 << 20 << "0dB"
                                      << "inf:1";
}

void TestFxGraphEdit::dynamicsDragSetsThresholdAndRatio()
{
    QFETCH(int, db);
    QFETCH(int, steps);
    QFETCH(QString, threshold);
    QFETCH(QString, ratio);
    const QPointF from(m_dynamics->width() / 2.0, m_dynamics->height() / 2.0);
    // Half a step further than the steps, so that rounding cannot fall short.
    const QPointF by(db * m_dynamics->pixelsPerDb(),
                     (steps
                      + (steps > 0       ? 0.5
                             : steps < 0 ? -0.5
                                         : 0.0))
                         * DynamicsView::kRatioStepPixels);
    drag(m_dynamics.get(), from, by);
    IMemoryApi *api = m_device->memoryApi();
    QCOMPARE(m_device->get(kChStripCompThreshold, kUnit),
             deviceValue(api, kChStripCompThreshold, threshold));
    QCOMPARE(m_device->get(kChStripCompRatio, kUnit), deviceValue(api, kChStripCompRatio, ratio));
}

void TestFxGraphEdit::decayFollowsTheType()
{
    DecayShape hall, room, plate;
    room.character = DecayShape::Room;
    plate.character = DecayShape::Plate;
    for (DecayShape *s : {&hall, &room, &plate}) {
        s->roomSize = 0.8;
        s->preDelayMs = 20;
    }
    // A room's reflections end sooner than a hall's; a plate's tail starts
    // almost at once after the pre-delay and keeps its highs longer.
    QVERIFY(room.earlyReflections().back().time < hall.earlyReflections().back().time);
    QVERIFY(plate.tailStart() < room.tailStart());
    QVERIFY(room.tailStart() < hall.tailStart());
    QVERIFY(plate.tailStart() - 0.020 < 0.015);
    QVERIFY(plate.highTimeSeconds() > hall.highTimeSeconds());
    QVERIFY(plate.earlyReflections().size() > hall.earlyReflections().size());
    // The pre-delay moves every start by itself.
    DecayShape later = hall;
    later.preDelayMs = 120;
    QCOMPARE(later.tailStart() - hall.tailStart(), 0.1);
}

// The reverb panel's decay as the device's time (the master's TIME knob
// writes it too) and pre-delay change, and as the panel names its type.
void TestFxGraphEdit::decayViewFollowsTheDevice()
{
    FxParamModel reverb({106, kReverbPreDelay, kReverbEarlyLevel, kReverbRoomSize, kReverbDiffusion,
                         kReverbDamping});
    reverb.setDriver(m_device->memoryApi());
    DecayView view(reverb, QColor(40, 170, 200), nullptr);
    view.resize(496, 98);
    const double before = view.timeSeconds();
    const QImage first = view.grab().toImage();
    m_device->set(106, 0, 40); // another client: the master strip's knob
    m_device->set(kReverbPreDelay, 0, 150);
    QTRY_VERIFY(view.timeSeconds() > before);
    QCOMPARE(view.shape().preDelayMs, 150.0);
    const QImage second = view.grab().toImage();
    QVERIFY(first != second);
    view.setCharacter(2);
    QCOMPARE(view.shape().character, DecayShape::Plate);
    QVERIFY(view.grab().toImage() != second);
    view.setCharacter(7); // no such type: the nearest
    QCOMPARE(view.shape().character, DecayShape::Plate);
    reverb.setDriver(nullptr);
}

QTEST_MAIN(TestFxGraphEdit)

#include "tst_fxgraphedit.moc"

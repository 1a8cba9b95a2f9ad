// The four effect plug-ins as the host sees them: found by the loader in the
// build's "fx" folder, answering their interfaces and identifiers, editing
// their effect's parameters on the in-process device, following the device,
// and writing and reading their whole state as a preset.

#include "InProcessDevice.h"
#include "device/EffectParamIds.h"
#include "effects/EffectHost.h"
#include "effects/EffectPluginLoader.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"
#include "effects/MemoryStream.h"
#include "effects/PresetFile.h"
#include "effects/PresetListing.h"
#include "effects/StreamRelease.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace kxdriver;

namespace {

// One wheel event of `delta` eighths of a degree (120 a notch; touchpads and
// smooth wheels send less per event).
void wheelDelta(QWidget *w, int delta)
{
    // The position is local to the widget and mapped to global for the second argument. The pixel
    // delta is left null, so a control can learn the movement only from the angle delta.
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so a caller can read the device straight
    // afterwards without running the event loop.
    QCoreApplication::sendEvent(w, &event);
}

// Sends one event for the whole amount, not one per notch: 3 notches arrive as a single delta of
// 360, and a negative count turns down.
void wheel(QWidget *w, int notches)
{
    wheelDelta(w, 120 * notches);
}

// Presses at the widget's centre, moves by `dy` pixels and releases there. Qt's y axis grows
// downwards, so a positive `dy` drags down and is expected to lower the value.
void drag(QWidget *w, int dy, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF start(w->width() / 2.0, w->height() / 2.0);
    // The `buttons` argument is the state after the event: left held for the press and the moves,
    // none for the release.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QCoreApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // In small moves, as a hand does.
    const int steps = std::max(1, std::abs(dy) / 3);
    // Each position is computed from the start, not from the move before, so rounding cannot pile
    // up and the last move lands exactly on `dy`. A drag of 30 makes 10 moves of 3 pixels; a drag
    // of 2 still makes one move, through the lower bound of 1.
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, start + QPointF(0, double(dy) * i / steps), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(0, dy), Qt::NoButton);
}

} // namespace

// Loads the plug-ins once and gives each opened view a fresh device and host widget. Qt Test runs
// the private slots in the order declared, calls a `_data` slot to fill the rows of the test with
// that name, and runs `cleanup` after each row. What a test writes to the device therefore ends
// with that device, while the effect objects live on through the whole run.
class TestEffectPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Called by Qt Test after each test row and also by `open`, so it has to cope with there being
    // no device or host yet.
    void cleanup();
    void everyPluginAnswers_data();
    void everyPluginAnswers();
    void foreignHostGetsNoView();
    void knobWritesTheDevice_data();
    void knobWritesTheDevice();
    void knobKeysAndReset();
    void smallWheelDeltasAddUp_data();
    void smallWheelDeltasAddUp();
    void closedViewStopsFollowing();
    void typedValueGoesThroughTheDevicesParser();
    void switchesToggle();
    void deviceChangeMovesTheKnob_data();
    void deviceChangeMovesTheKnob();
    void targetPicksTheUnit();
    void stereoEditsBothUnits();
    void displaysFollowTheParameters();
    void dynamicsCurve_data();
    void dynamicsCurve();
    void gainReductionMeterFollowsTheDevice();
    void stateRoundTrips_data();
    void stateRoundTrips();
    void damagedStateChangesNothing_data();
    void damagedStateChangesNothing();
    void screenshots();

private:
    // Returns a pointer into `m_plugins`, or null if no plug-in fits. It stays valid because the
    // list is not changed after initTestCase.
    const LoadedEffectPlugin *find(const QString &name) const;
    // The view of `name` on the device, targeting `target`.
    QWidget *open(const QString &name, int target = 0);

    // Filled once in initTestCase. The effect objects in it are shared by the tests; `cleanup`
    // takes back only their driver, not settings such as the target or stereo.
    QList<LoadedEffectPlugin> m_plugins;
    // Declared before `m_host`, so that at destruction, which runs in reverse order, the host and
    // its views go before the device they show.
    std::unique_ptr<InProcessDevice> m_device;
    // Parent of the view under test. Resetting it deletes the view too, as Qt deletes the children
    // of a widget with it.
    std::unique_ptr<QWidget> m_host;
};

void TestEffectPlugins::initTestCase()
{
    // The build folder comes from the environment. If the variable is unset the path is just
    // "/fx", and the count below is what then stops the run.
    m_plugins = EffectPluginLoader::loadFolder(qEnvironmentVariable("KX460_BIN_DIR") + "/fx");
    // A failure in initTestCase makes Qt Test skip the test functions, so a plug-in that did not
    // load is reported here once instead of as a null pointer in many tests.
    QCOMPARE(m_plugins.size(), 4);
}

// The order matters: first the plug-ins let go of the device, then the views are deleted, and only
// then is the device destroyed.
void TestEffectPlugins::cleanup()
{
    // The driver is taken from every plug-in, since nothing records which of them `open` handed
    // the device to.
    for (const LoadedEffectPlugin &p : m_plugins)
        p.effect->setDriver(nullptr);
    m_host.reset();
    m_device.reset();
}

// Picks a plug-in by what it says it can edit, not by its file name. The position in the list
// hall, room, plate is the reverb type asked for, so "room" finds the plug-in that edits type 1.
// An unknown name gives null.
const LoadedEffectPlugin *TestEffectPlugins::find(const QString &name) const
{
    for (const LoadedEffectPlugin &p : m_plugins) {
        if (name == "chstrip" && p.editsChannelEffect(0))
            return &p;
        for (int type = 0; type < 3; ++type)
            if (name == QStringList{"hall", "room", "plate"}.at(type) && p.editsReverb(type))
                return &p;
    }
    return nullptr;
}

// Sets up a test: a new device, a new host, the view in it, then the driver and the target. The
// returned view belongs to `m_host`; it and `m_device` last until the next `open` or `cleanup`, so
// pointers to controls of an earlier view must not be used after a second call.
QWidget *TestEffectPlugins::open(const QString &name, int target)
{
    // Looked up before the cleanup, so an unknown name returns null and leaves the present device
    // and host as they are.
    const LoadedEffectPlugin *plugin = find(name);
    if (!plugin)
        return nullptr;
    cleanup(); // a fresh device; no plug-in may hold the old one
    m_device = std::make_unique<InProcessDevice>();
    m_host = std::make_unique<QWidget>();
    QWidget *view = plugin->effect->createView(m_host.get(), kKXEffectHostConstant);
    if (!view)
        return nullptr;
    // The driver is handed over once the view exists, and the target after the driver. The tests
    // read control values right after `open`, so both calls must have brought the view up to date
    // by the time they return.
    plugin->effect->setDriver(m_device->device());
    plugin->effect->setTarget(target);
    m_host->resize(view->size());
    m_host->show();
    return view;
}

void TestEffectPlugins::everyPluginAnswers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chFxType");   // -1: not a channel-strip plug-in
    QTest::addColumn<int>("reverbType"); // -1: not a reverb
    QTest::addColumn<int>("acceptedCount");
    // The strip accepts one class, its own. Each reverb accepts three, and the test below requires
    // its own to be the first of them.
    QTest::newRow("channel strip") << "chstrip" << 0 << -1 << 1;
    QTest::newRow("hall") << "hall" << -1 << 0 << 3;
    QTest::newRow("room") << "room" << -1 << 1 << 3;
    QTest::newRow("plate") << "plate" << -1 << 2 << 3;
}

void TestEffectPlugins::everyPluginAnswers()
{
    QFETCH(QString, name);
    QFETCH(int, chFxType);
    QFETCH(int, reverbType);
    QFETCH(int, acceptedCount);
    const LoadedEffectPlugin *plugin = find(name);
    QVERIFY(plugin);
    // A plug-in offers exactly the interface that matches its kind: the pointer must be null where
    // the row holds -1 and set where it holds a type.
    QCOMPARE(plugin->chFx != nullptr, chFxType >= 0);
    QCOMPARE(plugin->orbZ != nullptr, reverbType >= 0);
    if (plugin->chFx)
        QCOMPARE(plugin->chFx->typeId(), chFxType);
    if (plugin->orbZ)
        QCOMPARE(plugin->orbZ->typeId(), reverbType);
    // qt_metacast gives a null pointer for an interface name the object does not declare, so this
    // checks that the root object itself answers to the name.
    QVERIFY(plugin->root->qt_metacast("IKXEffect/1.0"));

    // Its own class first among those it accepts; no two plug-ins share one.
    QList<Quellmar::FUID> accepted;
    plugin->effect->acceptedClassIds(accepted);
    QCOMPARE(accepted.size(), acceptedCount);
    // first() needs a list that is not empty; the size check above has already left the test if it
    // was.
    QVERIFY(accepted.first() == plugin->effect->classId());
    QVERIFY(!plugin->effect->classId().isZero());
    // Plug-ins are told apart by their path, so that one is not compared with itself.
    for (const LoadedEffectPlugin &other : m_plugins)
        if (other.path != plugin->path)
            QVERIFY(!(other.effect->classId() == plugin->effect->classId()));

    // Asked before this test opens its view: the size has to be known without one, and the view
    // must then come up in that same size.
    const QSize size = plugin->effect->editorSize();
    QVERIFY(size.width() >= 417 && size.height() >= 300);
    // `open` runs `cleanup`, which leaves `m_plugins` alone, so `plugin` is still valid
    // afterwards.
    QWidget *view = open(name);
    QVERIFY(view);
    QCOMPARE(view->size(), size);
    QCOMPARE(view->parentWidget(), m_host.get());
}

// A host that passes any constant but the agreed one must get null instead of a widget. One more
// than the right value stands for such a host, and no device is needed for the refusal.
void TestEffectPlugins::foreignHostGetsNoView()
{
    QWidget parent;
    for (const LoadedEffectPlugin &p : m_plugins)
        QVERIFY(!p.effect->createView(&parent, kKXEffectHostConstant + 1));
}

// A gesture is a kind followed by a signed amount: notches for "wheel", pixels for "drag" and
// "fine". A notch and a dragged pixel both change the value by one, so "wheel+2" expects 2 and
// "drag+30", which goes down, expects -30.
void TestEffectPlugins::knobWritesTheDevice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("change"); // expected change of the device's value
    QTest::newRow("EQ low gain, wheel up")
        << "chstrip" << 2 << int(kChStripEqLowGain) << "wheel+2" << 2;
    QTest::newRow("threshold, drag down")
        << "chstrip" << 5 << int(kChStripCompThreshold) << "drag+30" << -30;
    QTest::newRow("blend at its top stays")
        << "chstrip" << 0 << int(kChStripBlend) << "wheel+3" << 0;
    QTest::newRow("reverb pre-delay, drag up")
        << "hall" << 0 << int(kReverbPreDelay) << "drag-60" << 60;
    QTest::newRow("reverb time, wheel down") << "plate" << 0 << 106 << "wheel-1" << -1;
    // The view is opened on target 3, yet the edit has to arrive on device channel 0, where the
    // test looks for it.
    QTest::newRow("reverb named another target")
        << "hall" << 3 << int(kReverbDamping) << "wheel+1" << 1;
    // The expected change of 0 is not compared for a fine drag; the test checks a range instead.
    QTest::newRow("room width, fine drag") << "room" << 0 << int(kReverbWidth) << "fine+64" << 0;
}

void TestEffectPlugins::knobWritesTheDevice()
{
    QFETCH(QString, name);
    QFETCH(int, target);
    QFETCH(int, id);
    QFETCH(QString, gesture);
    QFETCH(int, change);
    QWidget *view = open(name, target);
    QVERIFY(view);
    auto *knob = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(id));
    QVERIFY(knob);
    // Changed only after `open` has been given the row's own target, so the reverb is really told
    // 3 and must still write to 0.
    if (name != "chstrip")
        target = 0; // the device channel the reverb edits in any case
    const int before = m_device->get(uint16_t(id), uint16_t(target));
    // Any unit but the edited one will do: unit 1 when 0 is edited, otherwise unit 0.
    const uint16_t otherUnit = target == 0 ? 1 : 0;
    const int otherBefore = m_device->get(uint16_t(id), otherUnit);
    QCOMPARE(knob->property("value").toInt(), before);
    // Cuts the text from its first sign onwards and reads the rest as a number, so "drag-60" gives
    // -60. A gesture without a sign would not be cut and would not parse as meant.
    const int amount = gesture.mid(gesture.indexOf(QRegularExpression("[-+]"))).toInt();
    if (gesture.startsWith("wheel"))
        wheel(knob, amount);
    else if (gesture.startsWith("fine"))
        drag(knob, amount, Qt::ShiftModifier);
    else
        drag(knob, amount);
    // Read at once, without running the event loop: the gesture has to write to the device while
    // its events are being handled.
    const int after = m_device->get(uint16_t(id), uint16_t(target));
    if (gesture.startsWith("fine")) {
        // Width starts at its top (100 %); a fine drag down moves it less
        // than a plain drag of the same length would.
        QVERIFY2(after < before && after > before - 64 / 2, qPrintable(QString::number(after)));
    } else {
        QCOMPARE(after - before, change);
    }
    // The knob must show the value the device holds, also when the device stopped it at an end of
    // its range, as in the blend row.
    QCOMPARE(knob->property("value").toInt(), after);
    // Only the edited unit changed.
    if (name == "chstrip")
        QCOMPARE(m_device->get(uint16_t(id), otherUnit), otherBefore);
}

// Checks the keys and the reset click on the compressor ratio of unit 2, whose values run from 0
// to 9 and start at 3. Up adds one, End goes to 9, Home goes to 0.
void TestEffectPlugins::knobKeysAndReset()
{
    QWidget *view = open("chstrip", 2);
    QVERIFY(view);
    auto *knob = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(kChStripCompRatio));
    QVERIFY(knob);
    QCOMPARE(m_device->get(kChStripCompRatio, 2), 3);
    QTest::keyClick(knob, Qt::Key_Up);
    QCOMPARE(m_device->get(kChStripCompRatio, 2), 4);
    QTest::keyClick(knob, Qt::Key_End);
    QCOMPARE(m_device->get(kChStripCompRatio, 2), 9);
    QTest::keyClick(knob, Qt::Key_Right);
    QCOMPARE(m_device->get(kChStripCompRatio, 2), 9); // the top holds
    // Ctrl alone with a click: the device's default.
    QTest::mouseClick(knob, Qt::LeftButton, Qt::ControlModifier);
    // `def` starts at -1, which is no ratio value, so the comparison below fails if the device
    // does not fill it in.
    int32_t def = -1, flag = 0;
    m_device->device()->GetParamDefault(kChStripCompRatio, &def, &flag, 2);
    QCOMPARE(m_device->get(kChStripCompRatio, 2), def);
    // Ctrl with Shift is no reset: a plain press that does not move.
    QTest::keyClick(knob, Qt::Key_Home);
    // Home has just put the value at 0, away from the 3 it started with, so an unwanted reset
    // would show.
    QTest::mouseClick(knob, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_device->get(kChStripCompRatio, 2), 0);
}

// A step takes 120 eighths of a degree, gathered over as many events as needed. Three events of 40
// make one step and four of -60 make two down, while a single 40 makes none and a single 180 makes
// one, its remaining 60 not being enough for another.
void TestEffectPlugins::smallWheelDeltasAddUp_data()
{
    QTest::addColumn<QString>("control"); // "knob" or "field"
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("change");
    QTest::newRow("knob, three thirds of a notch") << "knob" << QList<int>{40, 40, 40} << 1;
    QTest::newRow("knob, eight touchpad events") << "knob" << QList<int>(8, 15) << 1;
    QTest::newRow("knob, two halves down") << "knob" << QList<int>{-60, -60} << -1;
    QTest::newRow("knob, a part of a notch") << "knob" << QList<int>{40} << 0;
    QTest::newRow("knob, one and a half notches") << "knob" << QList<int>{180} << 1;
    QTest::newRow("field, three thirds of a notch") << "field" << QList<int>{40, 40, 40} << 1;
    QTest::newRow("field, four halves down") << "field" << QList<int>(4, -60) << -2;
}

void TestEffectPlugins::smallWheelDeltasAddUp()
{
    QFETCH(QString, control);
    QFETCH(QList<int>, deltas);
    QFETCH(int, change);
    QWidget *view = open("chstrip", 2);
    QVERIFY(view);
    // Controls are named by kind and parameter id, so the same deltas can be sent to the knob or
    // to the number field of one parameter.
    auto *target =
        view->findChild<QWidget *>(QStringLiteral("%1.%2").arg(control).arg(kChStripEqLowGain));
    QVERIFY(target);
    const int before = m_device->get(kChStripEqLowGain, 2);
    // All events go to the same widget with no reading in between, since what is tested is the
    // remainder it carries from one event to the next.
    for (int delta : deltas)
        wheelDelta(target, delta);
    QCOMPARE(m_device->get(kChStripEqLowGain, 2) - before, change);
}

// Deletes a view while its effect still has the driver, then writes to the device and destroys it.
// The view has to end its observation when it is destroyed, as nobody calls `setDriver(nullptr)`
// first.
void TestEffectPlugins::closedViewStopsFollowing()
{
    QWidget *view = open("room");
    QVERIFY(view);
    // The effect belongs to the loaded plug-in and not to the view, so it can still be used after
    // the delete.
    IKXEffect *effect = find("room")->effect;
    // Deleting a child widget also removes it from its parent, so `m_host` will not delete it a
    // second time.
    delete view;
    // The device may go now; writes after it reach no observer of the plug-in
    // (a dangling one would crash here under the sanitizers, or below).
    m_device->device()->SetParam(kReverbDamping, 0, 7, 0, 0, 1);
    // Runs whatever the write may have queued while the device still exists.
    QCoreApplication::processEvents();
    m_device.reset();
    // The same effect must be able to make a new view after its old one was closed and the device
    // has gone.
    QVERIFY(effect->createView(m_host.get(), kKXEffectHostConstant));
}

// Opens the field's editor by a double click, enters text and commits it with Return. Both the
// stored value and the text shown afterwards have to be the device's own reading of the input.
void TestEffectPlugins::typedValueGoesThroughTheDevicesParser()
{
    QWidget *view = open("chstrip", 1);
    QVERIFY(view);
    auto *field = view->findChild<QWidget *>(QStringLiteral("field.%1").arg(kChStripEqMidGain));
    QVERIFY(field);
    QCOMPARE(field->property("text").toString(), QStringLiteral("0.0dB"));
    QTest::mouseDClick(field, Qt::LeftButton);
    auto *editor = field->findChild<QLineEdit *>("valueEditor");
    QVERIFY(editor);
    editor->setText("+4.5");
    QTest::keyClick(editor, Qt::Key_Return);
    // The gain counts in half decibels with 36 as 0 dB, so +4.5 dB is 9 steps up and is stored as
    // 45.
    QCOMPARE(m_device->get(kChStripEqMidGain, 1), 36 + 9);
    QCOMPARE(field->property("text").toString(), QStringLiteral("+4.5dB"));

    // Text the device does not take changes nothing.
    QTest::mouseDClick(field, Qt::LeftButton);
    // Looked up again, because the editor of the first double click need not have outlived its
    // Return.
    editor = field->findChild<QLineEdit *>("valueEditor");
    QVERIFY(editor);
    editor->setText("loud");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(m_device->get(kChStripEqMidGain, 1), 36 + 9);
}

// The EQ starts switched on, so the first click has to write 0 and the second 1. The switch's own
// `on` property is compared too, so that picture and device cannot drift apart.
void TestEffectPlugins::switchesToggle()
{
    QWidget *view = open("chstrip", 3);
    QVERIFY(view);
    auto *eqOn = view->findChild<QWidget *>(QStringLiteral("switch.%1").arg(kChStripEqOn));
    QVERIFY(eqOn);
    QCOMPARE(m_device->get(kChStripEqOn, 3), 1);
    QTest::mouseClick(eqOn, Qt::LeftButton);
    QCOMPARE(m_device->get(kChStripEqOn, 3), 0);
    QCOMPARE(eqOn->property("on").toBool(), false);
    QTest::mouseClick(eqOn, Qt::LeftButton);
    QCOMPARE(m_device->get(kChStripEqOn, 3), 1);
}

void TestEffectPlugins::deviceChangeMovesTheKnob_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("id");
    // The value must differ from the one a fresh device starts with, or the pointer angle would
    // not change and the test would fail.
    QTest::addColumn<int>("value");
    QTest::newRow("high frequency") << "chstrip" << 4 << int(kChStripEqHighFreq) << 40;
    QTest::newRow("reverb time from the master section") << "hall" << 0 << 106 << 30;
    QTest::newRow("damping") << "room" << 0 << int(kReverbDamping) << 5;
}

// The opposite direction to knobWritesTheDevice: the value is written on the device, and knob,
// pointer and field have to follow without being touched.
void TestEffectPlugins::deviceChangeMovesTheKnob()
{
    QFETCH(QString, name);
    QFETCH(int, target);
    QFETCH(int, id);
    QFETCH(int, value);
    QWidget *view = open(name, target);
    QVERIFY(view);
    auto *knob = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(id));
    auto *field = view->findChild<QWidget *>(QStringLiteral("field.%1").arg(id));
    QVERIFY(knob && field);
    const double angleBefore = knob->property("pointerAngle").toDouble();
    // Another client (the editor's own controls, another program) writes.
    QCOMPARE(m_device->device()->SetParam(uint16_t(id), uint16_t(target), value, 0, 0, 1), 0);
    // Retries while the event loop runs, as the change may reach the view only through queued
    // events.
    QTRY_COMPARE(knob->property("value").toInt(), value);
    QVERIFY(knob->property("pointerAngle").toDouble() != angleBefore);
    // The device hands out the text as a UTF-16 string that the caller has to give back with
    // std::free. The field must show exactly this text, not a formatting of its own.
    char16_t *text = nullptr;
    QVERIFY(m_device->device()->ParamToText(uint16_t(id), uint16_t(target), value, &text) >= 0);
    QCOMPARE(field->property("text").toString(), QString::fromUtf16(text));
    std::free(text);

    // A change of another unit does not.
    if (name == "chstrip") {
        // Writes a different value to the next unit, for example 45 to unit 5 while the knob shows
        // 40 for unit 4, so a view that ignored the unit number would visibly jump.
        QCOMPARE(
            m_device->device()->SetParam(uint16_t(id), uint16_t(target + 1), value + 5, 0, 0, 1),
            0);
        // Something that should not happen cannot be waited for, so the event loop gets 20 ms in
        // which a wrong update could still arrive.
        QTest::qWait(20);
        QCOMPARE(knob->property("value").toInt(), value);
    }
}

void TestEffectPlugins::targetPicksTheUnit()
{
    QWidget *view = open("chstrip", 0);
    QVERIFY(view);
    QCOMPARE(m_device->device()->SetParam(kChStripInputGain, 6, 50, 0, 0, 1), 0);
    auto *knob = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(kChStripInputGain));
    // Unit 6 already holds 50, but the view is on unit 0 and keeps showing that unit's 36.
    QCOMPARE(knob->property("value").toInt(), 36);
    find("chstrip")->effect->setTarget(6);
    // No waiting here: setTarget has to reload the controls before it returns. The wheel step that
    // follows then starts from 50 and writes 49 to unit 6 alone.
    QCOMPARE(knob->property("value").toInt(), 50);
    wheel(knob, -1);
    QCOMPARE(m_device->get(kChStripInputGain, 6), 49);
    QCOMPARE(m_device->get(kChStripInputGain, 0), 36);
}

void TestEffectPlugins::stereoEditsBothUnits()
{
    QWidget *view = open("chstrip", 0);
    QVERIFY(view);
    // Units on a linked pair (device channels 2 and 3), and one elsewhere.
    QCOMPARE(m_device->device()->AssignEffect(0, 9, 0), 0);
    // The left side uses the second slot of its channel and the right side the first, so the
    // partner has to be found whichever slot it sits in.
    QCOMPARE(m_device->device()->AssignEffect(0, 2, 1), 0);
    QCOMPARE(m_device->device()->AssignEffect(0, 3, 0), 0);
    // Parameters 5 and 6 of a channel tell which unit is in its first and second slot, counted
    // from 1, with 0 for none. Taking off 1 gives the unit index, and an empty slot becomes -1,
    // which the check below catches.
    const int left = m_device->get(6, 2) - 1, right = m_device->get(5, 3) - 1,
              other = m_device->get(5, 9) - 1;
    QVERIFY(left >= 0 && right >= 0 && other >= 0 && left != right);
    IKXEffect *effect = find("chstrip")->effect;
    effect->setStereo(true);
    effect->setTarget(left);
    auto *knob = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(kChStripEqHighGain));
    QVERIFY(knob);
    // Both sides start at 36, so four notches bring the pair to 40 while the unit outside the pair
    // stays at 36.
    wheel(knob, 4);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(left)), 40);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(right)), 40);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(other)), 36);

    // A preset loaded in stereo lands on both sides too.
    auto *stream = new Quellmar::Plx::MemoryStream;
    Quellmar::StreamRelease hold(stream);
    QCOMPARE(effect->component()->getState(stream), Quellmar::kResultOk);
    // Takes both sides from 40 down to 32, so that loading the saved 40 makes a visible difference
    // on the right as well.
    wheel(knob, -8);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(right)), 32);
    // Writing has left the stream at its end. Without going back to the start, setState would find
    // nothing to read, and an empty block is refused.
    QCOMPARE(stream->seek(0, Quellmar::IBStream::kSeekSet, nullptr), Quellmar::kResultOk);
    QCOMPARE(effect->component()->setState(stream), Quellmar::kResultOk);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(right)), 40);

    // Unlinked: only the edited unit.
    effect->setStereo(false);
    // The two sides now differ, 41 and 40. The last checks build on this: both numbers must still
    // be there after the edit on the unit without a partner.
    wheel(knob, 1);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(left)), 41);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(right)), 40);
    // Linked, but the partner has no unit: nothing else is written.
    effect->setStereo(true);
    effect->setTarget(other);
    wheel(knob, 1);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(other)), 37);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(right)), 40);
    QCOMPARE(m_device->get(kChStripEqHighGain, uint16_t(left)), 41);
}

void TestEffectPlugins::displaysFollowTheParameters()
{
    QWidget *view = open("chstrip", 2);
    QVERIFY(view);
    QObject *eq = view->findChild<QWidget *>("eqCurve");
    QVERIFY(eq);
    // The curve is asked by method name through Qt's meta-object system, so the test needs no
    // header of the widget's class. `db` stays 0 if the call cannot be made, so the 6 dB check is
    // the one that proves an answer came back.
    auto gainAt = [&](double hz) {
        double db = 0;
        QMetaObject::invokeMethod(eq, "gainAt", Q_RETURN_ARG(double, db), Q_ARG(double, hz));
        return db;
    };
    QVERIFY(std::abs(gainAt(1000)) < 0.01); // flat by default
    // Mid band +6 dB at 1 kHz: the curve peaks there.
    QCOMPARE(m_device->device()->SetParam(kChStripEqMidGain, 2, 48, 0, 0, 1), 0);
    // The raw value 48 lies 12 half-decibel steps above 36, which is +6 dB.
    QTRY_VERIFY(std::abs(gainAt(1000) - 6.0) < 0.05);
    // The band has to stay a band: a decade lower hardly anything of the boost may be left.
    QVERIFY(gainAt(100) < 1.0);
    // EQ off: flat again.
    QCOMPARE(m_device->device()->SetParam(kChStripEqOn, 2, 0, 0, 0, 1), 0);
    QTRY_VERIFY(std::abs(gainAt(1000)) < 0.01);

    // This replaces device and host, so `view`, `eq` and the lambda that uses `eq` must not be
    // used from here on.
    QWidget *reverb = open("hall");
    QVERIFY(reverb);
    QObject *decay = reverb->findChild<QWidget *>("decay");
    QVERIFY(decay);
    double seconds = 0;
    QCOMPARE(m_device->device()->SetParam(106, 0, 27, 0, 0, 1), 0); // 3.0 s
    // The comma expression asks the widget anew on each retry and then compares the fresh number.
    // The extra parentheses keep the macro from splitting it at its commas.
    QTRY_VERIFY((QMetaObject::invokeMethod(decay, "timeSeconds", Q_RETURN_ARG(double, seconds)),
                 std::abs(seconds - 3.0) < 1e-9));
}

void TestEffectPlugins::dynamicsCurve_data()
{
    // An empty list leaves the device at its defaults. An output of -1000 dB stands for silence.
    QTest::addColumn<QList<int>>("settings"); // id, value pairs on unit 0
    QTest::addColumn<double>("inputDb");
    QTest::addColumn<double>("outputDb");
    // Defaults: compressor on, -20 dB threshold, 3:1, no make-up; gate off.
    QTest::newRow("below the threshold") << QList<int>{} << -30.0 << -30.0;
    // The input is 15 dB over the threshold; at 3:1 a third of that remains, 5 dB, so the output
    // is -20 + 5 = -15.
    QTest::newRow("over at 3:1") << QList<int>{} << -5.0 << -15.0;
    // Make-up counts in half decibels: 12 adds 6 dB to the -15 of the row above.
    QTest::newRow("make-up") << QList<int>{kChStripCompMakeup, 12} << -5.0 << -9.0;
    // The top ratio lets nothing past the threshold, so 18 dB over it still comes out at -20.
    QTest::newRow("limiter") << QList<int>{kChStripCompRatio, 9} << -2.0 << -20.0;
    // The raw value 20 is a threshold of -40 dB. The input is then 20 dB over, a third of it is
    // 6.67, and the output is -33.33.
    QTest::newRow("threshold -40")
        << QList<int>{kChStripCompThreshold, 20} << -20.0 << -33.33333333333333;
    QTest::newRow("compressor off") << QList<int>{kChStripCompOn, 0} << -5.0 << -5.0;
    // With the gate's other settings at their defaults, -70 dB is shut off and the next row's -50
    // dB passes unchanged.
    QTest::newRow("gate closes") << QList<int>{kChStripGateOn, 1} << -70.0 << -1000.0;
    QTest::newRow("gate open") << QList<int>{kChStripGateOn, 1} << -50.0 << -50.0;
}

void TestEffectPlugins::dynamicsCurve()
{
    QFETCH(QList<int>, settings);
    QFETCH(double, inputDb);
    QFETCH(double, outputDb);
    QWidget *view = open("chstrip", 0);
    QVERIFY(view);
    // Takes two entries at a time, so a list must hold an even number of them.
    for (int i = 0; i < settings.size(); i += 2)
        QCOMPARE(m_device->device()->SetParam(uint16_t(settings[i]), 0, settings[i + 1], 0, 0, 1),
                 0);
    // Lets queued change notices reach the curve before it is asked for its output.
    QCoreApplication::processEvents();
    QObject *curve = view->findChild<QWidget *>("dynamicsCurve");
    QVERIFY(curve);
    double out = 0;
    QVERIFY(QMetaObject::invokeMethod(curve, "outputDb", Q_RETURN_ARG(double, out),
                                      Q_ARG(double, inputDb)));
    QVERIFY2(std::abs(out - outputDb) < 1e-6, qPrintable(QString::number(out)));
}

void TestEffectPlugins::gainReductionMeterFollowsTheDevice()
{
    QWidget *view = open("chstrip", 0);
    QVERIFY(view);
    QObject *meter = view->findChild<QWidget *>("gainReduction");
    QVERIFY(meter);
    QCOMPARE(meter->property("reductionDb").toDouble(), 0.0);
    // A sine 15 dB over the default -20 dB threshold at 3:1 on the channel
    // the unit is patched into: 10 dB of reduction.
    QCOMPARE(m_device->device()->setSignal(18, {kxvdev::SignalKind::Sine, -5.0}), 0);
    // Patching takes unit 0, the one the view was opened on; with another target the meter would
    // watch a unit that carries no signal.
    QCOMPARE(m_device->device()->AssignEffect(0, 18, 0), 0);
    QCOMPARE(m_device->device()->Begin(), 0);
    // The device's meters advance only when pumped. 32 steps of a thirtieth of a second are a
    // little over one second, after which the reading is expected to have settled.
    for (int i = 0; i < 32; ++i)
        QVERIFY(m_device->device()->pumpMeters(1.0 / 30));
    // -5 dB in gives -15 dB out, as in the "over at 3:1" row of the curve test, so the meter has
    // to show the difference of 10.
    QTRY_COMPARE(meter->property("reductionDb").toDouble(), 10.0);
    // The meter is no setting: a preset leaves it out.
    auto *stream = new Quellmar::Plx::MemoryStream;
    Quellmar::StreamRelease hold(stream);
    QCOMPARE(find("chstrip")->effect->component()->getState(stream), Quellmar::kResultOk);
    // 134 bytes in all. Storing the meter as well would make the block longer and fail here.
    QCOMPARE(stream->bytes().size(), size_t(8 + 6 * 21));
}

void TestEffectPlugins::stateRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("target");
    // The values must not be 0, because the test writes 0 to each parameter before loading. The
    // first pair is also used for the knob check, so it needs a knob and room for one step more.
    QTest::addColumn<QList<int>>("changes"); // id, value pairs
    QTest::newRow("channel strip")
        << "chstrip" << 3
        << QList<int>{kChStripEqLowGain, 20, kChStripCompRatio,  7, kChStripGateOn, 1,
                      kChStripBlend,     40, kChStripOutputGain, 30};
    QTest::newRow("hall") << "hall" << 0
                          << QList<int>{106, 40, kReverbPreDelay, 55, kReverbWidth, 60};
    QTest::newRow("plate") << "plate" << 0 << QList<int>{kReverbDiffusion, 90, kReverbLowCut, 20};
}

void TestEffectPlugins::stateRoundTrips()
{
    QFETCH(QString, name);
    QFETCH(int, target);
    QFETCH(QList<int>, changes);
    QVERIFY(open(name, target));
    IKXEffect *effect = find(name)->effect;
    // Written straight to the device and not through the controls, so the saved state has to come
    // from what the device holds.
    for (int i = 0; i < changes.size(); i += 2)
        QCOMPARE(m_device->device()->SetParam(uint16_t(changes[i]), uint16_t(target),
                                              changes[i + 1], 0, 0, 1),
                 0);
    QCoreApplication::processEvents();

    QTemporaryDir dir;
    // The name has a space in it on purpose of the check, and encodeName turns it into the bytes
    // the file system expects for the std::string interface.
    const std::string path = QFile::encodeName(dir.filePath("My sound.plxpreset")).toStdString();
    QVERIFY(
        Quellmar::Plx::PresetFile::savePresetToFile(path, effect->classId(), *effect->component()));
    QCOMPARE(Quellmar::Plx::PresetFile::presetClassMatch(path, effect->classId()), 1);

    // Turn everything elsewhere, then load: the device holds the preset again.
    for (int i = 0; i < changes.size(); i += 2)
        m_device->device()->SetParam(uint16_t(changes[i]), uint16_t(target), 0, 0, 0, 1);
    // Loading goes through the effect's component, which has to write the values on to the device;
    // they are read back from there, not from the view.
    QVERIFY(Quellmar::Plx::PresetFile::loadPresetFromFile(*effect->component(), path,
                                                          effect->classId()));
    for (int i = 0; i < changes.size(); i += 2)
        QCOMPARE(m_device->get(uint16_t(changes[i]), uint16_t(target)), changes[i + 1]);
    // And a new panel (a new window: the old view goes, the driver is handed
    // again) shows it and follows the device.
    QWidget *view = effect->createView(m_host.get(), kKXEffectHostConstant);
    QVERIFY(view);
    // Only the driver is handed over again, not the target. The channel strip row therefore also
    // needs the effect to have kept target 3, or the knob would show another unit's value.
    effect->setDriver(m_device->device());
    auto *knob = view->findChild<QWidget *>(QStringLiteral("knob.%1").arg(changes[0]));
    QVERIFY(knob);
    QCOMPARE(knob->property("value").toInt(), changes[1]);
    m_device->device()->SetParam(uint16_t(changes[0]), uint16_t(target), changes[1] + 1, 0, 0, 1);
    QTRY_COMPARE(knob->property("value").toInt(), changes[1] + 1);
}

// Each row is refused for a different reason, from no data at all to a block that breaks off in
// the middle. The refusal has to come before anything is written, so a good beginning must not be
// applied either.
void TestEffectPlugins::damagedStateChangesNothing_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other magic") << QByteArray::fromHex("4b58465301000100c8000000");
    QTest::newRow("cut in a record") << QByteArray::fromHex("4b58465301000200ca0014000000cb00");
    QTest::newRow("count beyond the limit") << QByteArray::fromHex("4b5846530100ffff");
    QTest::newRow("version 0") << QByteArray::fromHex("4b58465300000100ca00140000");
}

void TestEffectPlugins::damagedStateChangesNothing()
{
    QFETCH(QByteArray, block);
    QVERIFY(open("chstrip", 0));
    auto *stream =
        new Quellmar::Plx::MemoryStream(std::vector<uint8_t>(block.begin(), block.end()));
    Quellmar::StreamRelease hold(stream);
    QVERIFY(find("chstrip")->effect->component()->setState(stream) != Quellmar::kResultOk);
    // 36 is the value a fresh device starts with.
    QCOMPARE(m_device->get(kChStripEqLowGain, 0), 36);
    // Covers the parameters not compared one by one: the device itself reports whether anything on
    // it was changed.
    QCOMPARE(m_device->device()->IsUnchanged(), 1);
}

void TestEffectPlugins::screenshots()
{
    // The folder is fixed at build time. mkpath also succeeds if it already exists, so later runs
    // overwrite the earlier pictures.
    QDir out(QStringLiteral(KX_SCREENSHOT_DIR));
    QVERIFY(out.mkpath("."));
    const QList<QPair<QString, QString>> shots = {{"chstrip", "fx-channel-strip.png"},
                                                  {"hall", "fx-orbz-hall.png"},
                                                  {"room", "fx-orbz-room.png"},
                                                  {"plate", "fx-orbz-plate.png"}};
    // The reverbs show one of their factory presets.
    const QHash<QString, QPair<int, QString>> factory = {
        {"hall", {0, "Concert Hall"}}, {"room", {1, "Drum Room"}}, {"plate", {2, "Vintage Gold"}}};
    for (const auto &[name, file] : shots) {
        // Each picture starts from a new device, so settings made for one do not show up in the
        // next.
        QWidget *view = open(name, 0);
        QVERIFY(view);
        // Settings a musician might use, so the displays show something.
        if (name == "chstrip") {
            // A loud signal through the unit, for the gain-reduction meter
            // (a newly patched unit starts from the defaults: patch first).
            m_device->device()->setSignal(18, {kxvdev::SignalKind::Sine, -3.0});
            m_device->device()->AssignEffect(0, 18, 0);
            for (auto [id, v] : QList<QPair<int, int>>{{kChStripEqLowGain, 44},
                                                       {kChStripEqMidGain, 28},
                                                       {kChStripEqMidQ, 12},
                                                       {kChStripEqHighGain, 42},
                                                       {kChStripCompRatio, 4},
                                                       {kChStripBlend, 80}})
                m_device->device()->SetParam(uint16_t(id), 0, v, 0, 0, 1);
            find(name)->effect->setStereo(true);
            m_device->device()->Begin();
            for (int i = 0; i < 32; ++i)
                m_device->device()->pumpMeters(1.0 / 30);
        } else {
            // `type` is the same number `find` uses for the reverb, here choosing the factory
            // preset folder. The channel strip has no entry and does not get to this branch.
            const auto [type, preset] = factory.value(name);
            const QString path =
                PresetListing::factoryPresetFolder(type) + '/' + preset + ".plxpreset";
            IKXEffect *effect = find(name)->effect;
            QVERIFY2(
                Quellmar::Plx::PresetFile::loadPresetFromFile(
                    *effect->component(), QFile::encodeName(path).toStdString(), effect->classId()),
                qPrintable(path));
        }
        // Lets the views take in the new values before they are painted into the picture.
        QCoreApplication::processEvents();
        const QImage image = view->grab().toImage();
        // grab() renders in device pixels, so the sizes agree only at a device pixel ratio of 1.
        QCOMPARE(image.size(), view->size());
        QVERIFY(image.save(out.filePath(file)));
    }
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestEffectPlugins)

#include "tst_effectplugins.moc"

// Binding controls to device parameters, against the in-process device:
// initial value and echo through event 1005, rebinding, unbinding, the
// notification controller and the interface references.

#include "InProcessDevice.h"
#include "RecordingDevice.h"

#include "device/AbstractController.h"
#include "device/NotificationController.h"
#include "device/ParamChangeEvent.h"
#include "device/TaskBuffer.h"
#include "mixer/ParamId.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

// Checks how controls follow device parameters, using an in-process device behind a wrapper that
// logs calls, writes and references. A test binds a RecordingControl or a NotificationController
// to an address, an id with a channel, then changes the device and looks at what arrived. Reports
// travel through Qt's event queue, so results are awaited with QTRY_COMPARE, while fence() serves
// to show that nothing more is on its way. The calls a binding makes are compared as text such as
// "Advise 11/5", id before channel.
struct Report {
    int value;
    QString text;
    bool operator==(const Report &) const = default;
};

// A control that keeps every report it is given.
class RecordingControl : public AbstractController
{
public:
    using AbstractController::AbstractController;
    // In order of delivery. A bind brings a report of the current value by itself, so entry 0 is
    // that value and the first later change is entry 1; this is why a test waits for size 1 before
    // it makes a change.
    QList<Report> reports;

protected:
    // Runs only for reports the base class lets through: an unbound control drops them, and a
    // value outside the range is clamped first. Value and text are copied because the event does
    // not outlive its delivery.
    void onParameterChanged(ParamChangeEvent *event) override
    {
        reports << Report{event->value(), event->text()};
    }
};

// A receiver with the two slot shapes a notification can call.
class NotificationReceiver : public QWidget
{
    Q_OBJECT

public:
    // One entry per call, so the order and the number of notifications can both be compared.
    QList<UINT32> values;
    int plainCalls = 0;

public slots:
    // The slot handed to the NotificationController decides whether the value comes along; the
    // tests also check that the other slot stays untouched.
    void slotValue(UINT32 value) { values << value; }
    void slotPlain() { ++plainCalls; }
};

// Asks the device for its own wording, so expected texts need not be spelled out in the tests. The
// TaskText owns the block and frees it on return; fromUtf16 has copied the characters by then. No
// text gives an empty string.
QString deviceText(kxdriver::IMemoryApi *api, quint16 id, quint16 channel, int value)
{
    TaskText text;
    api->ParamToText(id, channel, value, text.out());
    return text ? QString::fromUtf16(text.get()) : QString();
}

int deviceValue(kxdriver::IMemoryApi *api, quint16 id, quint16 channel)
{
    // If the call leaves the value alone, -12345 is returned and stands out in a failed
    // comparison.
    int32_t value = -12345;
    api->GetParam(id, channel, &value, 0);
    return value;
}

} // namespace

// Has to stand outside the unnamed namespace, because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Report)

class TestBinding : public QObject
{
    Q_OBJECT

private slots:
    // QTest finds init() and cleanup() by name and runs them around each test function, and around
    // each row of a data-driven one, so no test sees values written by another.
    void init();
    void cleanup();

    void initialValueArrivesAsEvent();
    void emptyTextWhenDriverGivesNone();
    void ownWriteComesBackAsEvent();
    void writeReachesEveryControlOfAddress();
    void secondBindReadvisesAndPostsOnce();
    void rebindUnadvisesOldAddressFirst();
    void queuedReportAppliedAfterRebind();
    void reportFromDriverThread();
    void nullInterfaceLeavesControlSilent();
    // Paired with rangeAndDefault() by the _data suffix: it fills the table, and the test then
    // runs once per row.
    void rangeAndDefault_data();
    void rangeAndDefault();
    void reportOutsideTheRangeIsShownClamped_data();
    void reportOutsideTheRangeIsShownClamped();
    void referencesHeldAndReleased();
    void notificationWithValue();
    void notificationWithoutValue();
    void notificationQueued();
    void notificationWithNullInterface();

private:
    // Kept out of the private slots, since QTest would otherwise run it as a test of its own.
    void fence();

    InProcessDevice *m_device = nullptr;
    // Wraps the device of m_device. Binding through it puts the calls in the log; writes made
    // directly on m_device->memoryApi() bypass the log and act like changes from elsewhere.
    RecordingDevice *m_api = nullptr;
};

void TestBinding::init()
{
    m_device = new InProcessDevice;
    // A failure here ends init(), and QTest then skips the test function, so the tests can use the
    // interface without checking it.
    QVERIFY(m_device->memoryApi());
    m_api = new RecordingDevice(m_device->device());
}

void TestBinding::cleanup()
{
    // The wrapper was built on the device and goes first. Controls are locals of the test
    // functions, so they have already unadvised and released the wrapper by now. Resetting the
    // pointers keeps a second delete harmless if the next init() stops early.
    delete m_api;
    m_api = nullptr;
    delete m_device;
    m_device = nullptr;
}

// Waits until every report the device has sent so far was delivered: the
// device reports in order and posted events arrive in order, so a report of a
// write made now comes after all of them.
void TestBinding::fence()
{
    RecordingControl marker;
    // Bound past m_api, so that a fence adds nothing to the recorded calls or references a test
    // compares.
    marker.bindParameter(ParamId::kHeadphone2Mix, 0, m_device->memoryApi());
    QTRY_COMPARE(marker.reports.size(), 1);
    // Stays within 0 to 3 and differs from the current value, so the write is a real change: 1
    // gives 2, and 3 gives (3 + 1) % 4 = 0.
    const int next = (marker.reports.at(0).value + 1) % 4;
    QVERIFY(kxdriver::succeeded(
        m_device->memoryApi()->SetParam(ParamId::kHeadphone2Mix, 0, next, 0, 0, 1)));
    // Once the marker has its second report, anything posted before it has been handled, also for
    // other receivers, since the thread's posted events share one queue.
    QTRY_COMPARE(marker.reports.size(), 2);
}

void TestBinding::initialValueArrivesAsEvent()
{
    const quint16 id = ParamId::kInputFaderBase + 1; // fader of mix 2
    const quint16 channel = 18;                      // ADAT B1
    // Written before the bind, so 90 can only reach the control as the initial report.
    QVERIFY(kxdriver::succeeded(m_device->memoryApi()->SetParam(id, channel, 90, 0, 0, 1)));

    RecordingControl control;
    control.bindParameter(id, channel, m_api);
    QVERIFY(control.isBound());
    QCOMPARE(control.functionId(), id);
    QCOMPARE(control.channel(), channel);
    // Delivered in a later turn of the event loop, not during the bind.
    QVERIFY(control.reports.isEmpty());
    QTRY_COMPARE(control.reports.size(), 1);
    const QString text = deviceText(m_device->memoryApi(), id, channel, 90);
    QVERIFY(!text.isEmpty());
    QCOMPARE(control.reports.at(0), (Report{90, text}));
}

void TestBinding::emptyTextWhenDriverGivesNone()
{
    // The wrapper now hands out no text, while values still come from the device; the report must
    // arrive all the same, with an empty text.
    m_api->textless = true;
    RecordingControl control;
    control.bindParameter(ParamId::kReverbTime, 0, m_api);
    QTRY_COMPARE(control.reports.size(), 1);
    QCOMPARE(control.reports.at(0).value, deviceValue(m_api, ParamId::kReverbTime, 0));
    QVERIFY(control.reports.at(0).text.isEmpty());
}

void TestBinding::ownWriteComesBackAsEvent()
{
    RecordingControl control;
    control.bindParameter(ParamId::kInputPanBase, 3, m_api);
    QTRY_COMPARE(control.reports.size(), 1);

    control.writeParameter(-5);
    // The write is logged as id/channel=value, here pan 21, channel 3, value -5. The control does
    // not report its own write; the second report below is the device's echo.
    QCOMPARE(m_api->writes(), QStringList{"Set 21/3=-5 opt0"});
    QTRY_COMPARE(control.reports.size(), 2);
    QCOMPARE(control.reports.at(1),
             (Report{-5, deviceText(m_device->memoryApi(), ParamId::kInputPanBase, 3, -5)}));
    QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kInputPanBase, 3), -5);
}

void TestBinding::writeReachesEveryControlOfAddress()
{
    RecordingControl fader;
    RecordingControl sameAddress; // e.g. the fader's numeric field
    fader.bindParameter(ParamId::kMasterFaderBase, 0, m_api);
    sameAddress.bindParameter(ParamId::kMasterFaderBase, 0, m_api);
    // Both initial reports have to be in before the write, or a size of 2 could not be told apart
    // from a late first report.
    QTRY_COMPARE(fader.reports.size(), 1);
    QTRY_COMPARE(sameAddress.reports.size(), 1);

    // Picks a value other than the current one, so that the write changes something: 50 becomes
    // 51, anything else becomes 50.
    const int value = fader.reports.at(0).value == 50 ? 51 : 50;
    fader.writeParameter(value);
    QTRY_COMPARE(fader.reports.size(), 2);
    QTRY_COMPARE(sameAddress.reports.size(), 2);
    QCOMPARE(sameAddress.reports.at(1).value, value);
}

void TestBinding::secondBindReadvisesAndPostsOnce()
{
    RecordingControl control;
    control.bindParameter(ParamId::kInputOnBase, 5, m_api);
    QTRY_COMPARE(control.reports.size(), 1);

    m_api->clearCalls();
    control.bindParameter(ParamId::kInputOnBase, 5, m_api);
    // Binding to the same address again is not skipped: the old advise is taken back before the
    // new one is made, so the control is never advised twice.
    QCOMPARE(m_api->calls(), (QStringList{"Unadvise 11/5", "Advise 11/5"}));
    // Waiting for size 2 would pass even if a third report came later. After the fence the count
    // is final: one report per bind.
    fence();
    QCOMPARE(control.reports.size(), 2);
    QCOMPARE(control.reports.at(1).value, deviceValue(m_api, ParamId::kInputOnBase, 5));
}

void TestBinding::rebindUnadvisesOldAddressFirst()
{
    RecordingControl control;
    control.bindParameter(ParamId::kInputFaderBase, 2, m_api);
    QTRY_COMPARE(control.reports.size(), 1);

    // The output mix changes: the fader follows mix 4.
    m_api->clearCalls();
    control.bindParameter(ParamId::kInputFaderBase + 3, 2, m_api);
    // Order matters in this comparison: address 16/2 is given up before 19/2 is taken.
    QCOMPARE(m_api->calls(), (QStringList{"Unadvise 16/2", "Advise 19/2"}));
    QTRY_COMPARE(control.reports.size(), 2);
    fence();

    // The old address no longer reaches the control; the new one does.
    QVERIFY(kxdriver::succeeded(m_device->memoryApi()->SetParam(16, 2, 20, 0, 0, 1)));
    // Proving that nothing arrives needs the fence; the count is still 2 only if the write to 16/2
    // was not passed on.
    fence();
    QCOMPARE(control.reports.size(), 2);
    QVERIFY(kxdriver::succeeded(m_device->memoryApi()->SetParam(19, 2, 30, 0, 0, 1)));
    QTRY_COMPARE(control.reports.size(), 3);
    QCOMPARE(control.reports.at(2).value, 30);
}

void TestBinding::queuedReportAppliedAfterRebind()
{
    // Two different values tell the reports apart: 10 belongs to the first address, 20 to the
    // second.
    m_device->memoryApi()->SetParam(ParamId::kInputFaderBase, 0, 10, 0, 0, 1);
    m_device->memoryApi()->SetParam(ParamId::kInputFaderBase + 1, 0, 20, 0, 0, 1);
    RecordingControl control;
    control.bindParameter(ParamId::kInputFaderBase, 0, m_api);
    // No turn of the event loop lies between the two binds, so the first report is still waiting
    // when the address changes.
    control.bindParameter(ParamId::kInputFaderBase + 1, 0, m_api);
    fence();
    // The report of the first address was still queued; it is applied too,
    // and the new address's value comes last.
    QCOMPARE(control.reports.size(), 2);
    QCOMPARE(control.reports.at(0).value, 10);
    QCOMPARE(control.reports.at(1).value, 20);
}

void TestBinding::reportFromDriverThread()
{
    RecordingControl control;
    control.bindParameter(ParamId::kReverbReturnBase + 2, 0, m_api);
    QTRY_COMPARE(control.reports.size(), 1);
    const int value = control.reports.at(0).value == 7 ? 8 : 7;
    // The in-process device calls the observer on the writing thread.
    std::thread driver([this, value] {
        m_device->memoryApi()->SetParam(ParamId::kReverbReturnBase + 2, 0, value, 0, 0, 1);
    });
    // After the join SetParam has returned and the report is in the queue; what remains is its
    // delivery on this thread. The new value, 7 or 8, differs from the initial one.
    driver.join();
    QTRY_COMPARE(control.reports.size(), 2);
    QCOMPARE(control.reports.at(1).value, value);
}

void TestBinding::nullInterfaceLeavesControlSilent()
{
    RecordingControl control;
    control.bindParameter(ParamId::kInputSoloBase, 4, m_api);
    // The initial report is still queued when the control is unbound.
    control.bindParameter(ParamId::kInputSoloBase, 4, nullptr);
    // Binding to a null interface is how a control is unbound. It still unadvises the old address
    // on the old interface, which the log's last entry shows.
    QVERIFY(!control.isBound());
    QCOMPARE(m_api->calls().last(), QStringLiteral("Unadvise 7/4"));
    fence();
    QVERIFY(control.reports.isEmpty());

    m_api->clearCalls();
    control.writeParameter(1);
    // Without an interface a write is dropped silently, and the two read methods answer false.
    QVERIFY(m_api->writes().isEmpty());
    int min = -99;
    int max = -99;
    QVERIFY(!control.readRange(min, max));
    int value = -99;
    QVERIFY(!control.readDefault(value));
    QCOMPARE(control.interface(), nullptr);

    // A report that arrives anyway is dropped.
    QCoreApplication::postEvent(&control, new ParamChangeEvent(1, QStringLiteral("ON")));
    control.postChange(1, u"ON");
    fence();
    QVERIFY(control.reports.isEmpty());
    QCOMPARE(m_api->references(), 0);
}

void TestBinding::reportOutsideTheRangeIsShownClamped_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("expected"); // "min", "max" or "as reported"
    // The extreme ints check that clamping copes with the ends of the type, the -1 and 17 that it
    // starts right next to the range.
    QTest::newRow("fader, largest int") << int(ParamId::kInputFaderBase) << INT32_MAX << "max";
    QTest::newRow("fader, negative") << int(ParamId::kInputFaderBase) << -1 << "min";
    QTest::newRow("pan, smallest int") << int(ParamId::kInputPanBase) << INT32_MIN << "min";
    QTest::newRow("pan, one above") << int(ParamId::kInputPanBase) << 17 << "max";
    QTest::newRow("fader, in range") << int(ParamId::kInputFaderBase) << 50 << "as reported";
}

void TestBinding::reportOutsideTheRangeIsShownClamped()
{
    QFETCH(int, id);
    QFETCH(int, reported);
    QFETCH(QString, expected);
    int32_t min = 0, max = 0, flag = 0;
    QVERIFY(
        kxdriver::succeeded(m_device->memoryApi()->GetParamRange(quint16(id), &min, &max, &flag)));
    const bool inRange = reported >= min && reported <= max;
    // Tests the table, not the control: if the device's range ever changes so that a row no longer
    // fits its expectation, the row fails here.
    QCOMPARE(expected == "as reported", inRange);

    RecordingControl control;
    control.bindParameter(quint16(id), 2, m_api);
    QTRY_COMPARE(control.reports.size(), 1);
    // What a misbehaving device's report looks like when it reaches the control.
    control.postChange(reported, u"raw");
    QTRY_COMPARE(control.reports.size(), 2);
    const int shown = expected == "min" ? min : expected == "max" ? max : reported;
    // A clamped value needs a new text, as the reported one describes another value. A pan report
    // of 17 with "raw" is shown as the maximum with the device's text for it; a fader report of 50
    // keeps "raw".
    const QString text =
        inRange ? QStringLiteral("raw") : deviceText(m_device->memoryApi(), quint16(id), 2, shown);
    QCOMPARE(control.reports.at(1), (Report{shown, text}));
}

void TestBinding::rangeAndDefault_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("channel");
    QTest::newRow("input fader") << int(ParamId::kInputFaderBase) << 0;
    QTest::newRow("input pan") << int(ParamId::kInputPanBase + 2) << 9;
    QTest::newRow("reverb type") << int(ParamId::kReverbType) << 0;
    QTest::newRow("reverb time") << int(ParamId::kReverbTime) << 0;
}

void TestBinding::rangeAndDefault()
{
    QFETCH(int, id);
    QFETCH(int, channel);
    kxdriver::IMemoryApi *device = m_device->memoryApi();
    int32_t min = 0, max = 0, flag = 0, def = 0, defFlag = 0;
    QVERIFY(kxdriver::succeeded(device->GetParamRange(quint16(id), &min, &max, &flag)));
    QVERIFY(kxdriver::succeeded(
        device->GetParamDefault(quint16(id), &def, &defFlag, quint16(channel))));

    RecordingControl control;
    control.bindParameter(quint16(id), quint16(channel), m_api);
    int lo = -999, hi = -999, value = -999;
    // Preset to the opposite of the expected answer, so the comparison passes only if readRange()
    // really writes the flag. defIsSet below works the same way.
    bool isList = !flag;
    QVERIFY(control.readRange(lo, hi, &isList));
    QCOMPARE(lo, min);
    QCOMPARE(hi, max);
    QCOMPARE(isList, flag != 0);
    bool defIsSet = !defFlag;
    QVERIFY(control.readDefault(value, &defIsSet));
    QCOMPARE(value, def);
    QCOMPARE(defIsSet, defFlag != 0);
    QVERIFY(control.readRange(lo, hi)); // the flag is optional
}

void TestBinding::referencesHeldAndReleased()
{
    {
        RecordingControl control;
        control.bindParameter(ParamId::kReverbSend, 1, m_api);
        QCOMPARE(m_api->references(), 1);
        control.bindParameter(ParamId::kReverbSend, 2, m_api); // same interface: no new one
        QCOMPARE(m_api->references(), 1);

        // interface() hands out a reference of its own, so the count goes to 2 and the caller has
        // to release it.
        kxdriver::IMemoryApi *held = control.interface();
        QCOMPARE(held, m_api);
        QCOMPARE(m_api->references(), 2);
        held->Release();

        // Empties the log just before the control's scope ends, leaving only what its destructor
        // does.
        m_api->clearCalls();
    }
    // Destruction unadvised the address and released the interface.
    QCOMPARE(m_api->calls(), QStringList{"Unadvise 20/2"});
    QCOMPARE(m_api->references(), 0);

    // Moving to another interface releases the first.
    RecordingDevice other(m_device->device());
    RecordingControl control;
    control.bindParameter(ParamId::kReverbSend, 1, m_api);
    control.bindParameter(ParamId::kReverbSend, 1, &other);
    QCOMPARE(m_api->calls().last(), QStringLiteral("Unadvise 20/1"));
    QCOMPARE(m_api->references(), 0);
    QCOMPARE(other.references(), 1);
    // With a null interface the address does not matter; the bind just lets go of the old
    // interface.
    control.bindParameter(0, 0, nullptr);
    QCOMPARE(other.references(), 0);
}

void TestBinding::notificationWithValue()
{
    NotificationReceiver receiver;
    QVERIFY(
        kxdriver::succeeded(m_device->memoryApi()->SetParam(ParamId::kStereoLink, 18, 1, 0, 0, 1)));
    // The receiver becomes the parent and deletes the controller, so no test deletes one itself.
    // As the receiver is a local, the controller is gone before cleanup() deletes m_api.
    auto *link = new NotificationController(m_api, &receiver, ParamId::kStereoLink, 18,
                                            &NotificationReceiver::slotValue);
    QCOMPARE(link->parent(), &receiver);
    QVERIFY(!link->isWidgetType()); // never shown
    QTRY_COMPARE(receiver.values, QList<UINT32>{1});

    QVERIFY(
        kxdriver::succeeded(m_device->memoryApi()->SetParam(ParamId::kStereoLink, 18, 0, 0, 0, 1)));
    QTRY_COMPARE(receiver.values, (QList<UINT32>{1, 0}));
    QCOMPARE(receiver.plainCalls, 0);
}

void TestBinding::notificationWithoutValue()
{
    NotificationReceiver receiver;
    new NotificationController(m_api, &receiver, ParamId::kDigitalMode, 0,
                               &NotificationReceiver::slotPlain);
    // The bind's initial report already counts as a notification, so the change below is call
    // number 2.
    QTRY_COMPARE(receiver.plainCalls, 1);
    QVERIFY(
        kxdriver::succeeded(m_device->memoryApi()->SetParam(ParamId::kDigitalMode, 0, 3, 1, 0, 1)));
    QTRY_COMPARE(receiver.plainCalls, 2);
    QVERIFY(receiver.values.isEmpty());
}

void TestBinding::notificationQueued()
{
    NotificationReceiver receiver;
    // With a queued connection the slot runs one step later still: the report is delivered to the
    // controller first, then the signal is queued for the receiver.
    new NotificationController(m_api, &receiver, ParamId::kInsFxPatch, 3,
                               &NotificationReceiver::slotValue, Qt::QueuedConnection);
    QTRY_COMPARE(receiver.values.size(), 1);
    QCOMPARE(receiver.values.at(0), UINT32(deviceValue(m_api, ParamId::kInsFxPatch, 3)));
}

void TestBinding::notificationWithNullInterface()
{
    NotificationReceiver receiver;
    auto *none = new NotificationController(nullptr, &receiver, ParamId::kStereoLink, 0,
                                            &NotificationReceiver::slotValue);
    // notification is overloaded, so each form needs its own spy; qOverload selects the one with
    // the value and the one without.
    QSignalSpy withValue(none, qOverload<UINT32>(&NotificationController::notification));
    QSignalSpy plain(none, qOverload<>(&NotificationController::notification));
    QVERIFY(!none->isBound());
    // Even a report that reaches an unbound controller must not be turned into either signal.
    QCoreApplication::postEvent(none, new ParamChangeEvent(1, QString()));
    fence();
    QCOMPARE(withValue.count(), 0);
    QCOMPARE(plain.count(), 0);
    QVERIFY(receiver.values.isEmpty());
}

// Creates a QApplication, which the QWidget-based receiver needs.
QTEST_MAIN(TestBinding)
#include "tst_binding.moc"

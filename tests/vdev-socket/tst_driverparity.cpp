// The in-process device against the real driver component: the same calls,
// made on each with the same arguments, must give the same answers. The
// editor's tests run on the in-process device, so every answer it gives
// differently from the driver is a fault those tests cannot see.

#include "DriverClient.h"
#include "RecordingObserver.h"
#include "VdevDaemon.h"

#include "LocalMixerApi.h"
#include "device/DriverTypes.h"
#include "device/TaskMemory.h"
#include "model/DeviceModel.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace kxdriver;

namespace {

// What one row sees of a driver: both interfaces, a recording observer, and a
// way to wait until the reports a call caused have arrived.
struct Api {
    // None of the three pointers is owned here. sameAnswers() creates the objects and releases
    // them after the call.
    IMemoryApi *memory = nullptr;
    IDeviceApi *device = nullptr;
    RecordingObserver *observer = nullptr;

    // The driver reports on its own thread, the in-process device before the
    // call returns: wait (briefly) for `count` reports either way.
    QStringList reportsAfter(int count) const
    {
        // The result is dropped because a timeout is no error here: after 3000 ms the journal is
        // returned as it stands, and missing reports show up as a different answer.
        static_cast<void>(
            QTest::qWaitFor([&] { return observer->journal().size() >= count; }, 3000));
        return observer->journal();
    }
    // A call answered by the device: every earlier write's reply has been
    // handled when it returns.
    void settle() const { memory->IsUnchanged(); }
};

using Call = std::function<QString(const Api &)>;

QString status(int32_t s)
{
    return QString::number(s);
}

QString withValue(int32_t s, int32_t value)
{
    // A failed call yields its status alone, so whatever it left in the value is not compared. A
    // status of 0 with the value 90 gives "0 90".
    return s < 0 ? status(s) : QStringLiteral("%1 %2").arg(s).arg(value);
}

QString text16(int32_t s, char16_t *text)
{
    // A call that succeeds but leaves the pointer null is written as (null), so it becomes a
    // visible answer and not a crash.
    const QString out = s < 0
        ? status(s)
        : QStringLiteral("%1 \"%2\"").arg(s).arg(text ? QString::fromUtf16(text) : "(null)");
    // Freed whatever the status was, so the caller must not use the text afterwards. The copy in
    // out is already made.
    if (text)
        taskMemFree(text);
    return out;
}

uint16_t firstReadOnlyId()
{
    // Searches the model's own address list, so the row that uses it holds no fixed number. The
    // result is 0 when no address is read-only.
    for (const auto &address : kxvdev::DeviceModel::allAddresses()) {
        if (kxvdev::DeviceModel::isReadOnly(address.id))
            return address.id;
    }
    return 0;
}

QString readBack(const Api &api, uint16_t id, uint16_t channel)
{
    int32_t value = 0;
    // The status is stored first, so value is read only after the call has filled it.
    const int32_t s = api.memory->GetParam(id, channel, &value, 0);
    return withValue(s, value);
}

// Must stay outside the device's parameter ids, since the rows for unknown addresses depend on it.
constexpr uint16_t kUnknownId = 999;
constexpr uint16_t kGain = 16; // four per-mix sends from 16, sixteen channels
const Guid kNoSuchInterface = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};

// Each entry pairs a row name with a function that makes its calls on one Api and puts all it saw
// into one string. Such a string must hold nothing that differs between two runs by nature, such
// as a pointer or a time, because sameAnswers() compares the strings as they are.
const QList<QPair<const char *, Call>> &calls()
{
    // Static, so the table is built once. The row numbers from sameAnswers_data() and the
    // reference sameAnswers() keeps both rely on it staying in place.
    static const QList<QPair<const char *, Call>> table = {
        {"advise the same observer twice",
         [](const Api &api) {
             // Both statuses go into the answer, so the two devices must also agree on what a
             // repeated advise returns.
             const int32_t first = api.memory->AdviseParam(kGain, 3, api.observer);
             const int32_t second = api.memory->AdviseParam(kGain, 3, api.observer);
             api.memory->SetParam(kGain, 3, 90, 0, 0, 1);
             // Twice advised is still one observer: one report per change.
             api.reportsAfter(1);
             QTest::qWait(100); // a second report would come this late at most
             return QStringLiteral("%1 %2 %3")
                 .arg(first)
                 .arg(second)
                 .arg(api.observer->journal().join(','));
         }},
        {"advise a null observer",
         [](const Api &api) { return status(api.memory->AdviseParam(kGain, 3, nullptr)); }},
        {"advise an unknown address",
         [](const Api &api) {
             return status(api.memory->AdviseParam(kUnknownId, 0, api.observer));
         }},
        {"advise a channel the id lacks",
         [](const Api &api) { return status(api.memory->AdviseParam(kGain, 400, api.observer)); }},
        {"unadvise an observer never advised",
         [](const Api &api) { return status(api.memory->UnadviseParam(kGain, 3, api.observer)); }},
        {"unadvise twice",
         [](const Api &api) {
             // The advise is there to give the first unadvise something to remove. The second then
             // finds nothing, and its status is what the row is about.
             api.memory->AdviseParam(kGain, 3, api.observer);
             const int32_t first = api.memory->UnadviseParam(kGain, 3, api.observer);
             return QStringLiteral("%1 %2").arg(first).arg(
                 api.memory->UnadviseParam(kGain, 3, api.observer));
         }},
        {"advise status and meter twice",
         [](const Api &api) {
             // From C++17 on, chained calls run from left to right, so the numbers stand in call
             // order: two advises for status, two for the meter, two unadvises for the meter. The
             // status observer is still advised at the end, and sameAnswers() removes it.
             return QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(api.device->AdviseStatus(api.observer))
                 .arg(api.device->AdviseStatus(api.observer))
                 .arg(api.device->AdviseMeter(api.observer))
                 .arg(api.device->AdviseMeter(api.observer))
                 .arg(api.device->UnadviseMeter(api.observer))
                 .arg(api.device->UnadviseMeter(api.observer));
         }},
        {"unadvise null status and meter observers",
         [](const Api &api) {
             return QStringLiteral("%1 %2")
                 .arg(api.device->UnadviseStatus(nullptr))
                 .arg(api.device->UnadviseMeter(nullptr));
         }},
        {"GetParam", [](const Api &api) { return readBack(api, kGain, 3); }},
        {"GetParam with a null value",
         [](const Api &api) { return status(api.memory->GetParam(kGain, 3, nullptr, 0)); }},
        {"GetParam of an unknown address",
         [](const Api &api) { return readBack(api, kUnknownId, 0); }},
        {"GetParam of an unknown address with a null value",
         [](const Api &api) { return status(api.memory->GetParam(kUnknownId, 0, nullptr, 0)); }},
        {"GetParamRange",
         [](const Api &api) {
             // The flag starts at -1, so a device that does not write it shows -1 in the answer.
             int32_t min = 0, max = 0, flag = -1;
             const int32_t s = api.memory->GetParamRange(kGain, &min, &max, &flag);
             return QStringLiteral("%1 %2 %3 %4").arg(s).arg(min).arg(max).arg(flag);
         }},
        {"GetParamRange with null bounds",
         [](const Api &api) {
             // All three pointers are null at once. The row compares only the status, as there is
             // nowhere to put a result.
             return status(api.memory->GetParamRange(kGain, nullptr, nullptr, nullptr));
         }},
        {"GetParamRange of an unknown id",
         [](const Api &api) {
             int32_t min = 0, max = 0;
             return status(api.memory->GetParamRange(kUnknownId, &min, &max, nullptr));
         }},
        {"GetParamDefault",
         [](const Api &api) {
             int32_t value = 0, flag = -1;
             const int32_t s = api.memory->GetParamDefault(kGain, &value, &flag, 3);
             return QStringLiteral("%1 %2 %3").arg(s).arg(value).arg(flag);
         }},
        {"GetParamDefault with a null value",
         [](const Api &api) {
             // The flag pointer is valid, so only the missing value can be the reason for the
             // status.
             int32_t flag = -1;
             return status(api.memory->GetParamDefault(kGain, nullptr, &flag, 3));
         }},
        {"GetParamDefault of an unknown id with a null value",
         [](const Api &api) {
             // Two things are wrong at once, the id and the null value, so both devices must agree
             // on which error wins.
             return status(api.memory->GetParamDefault(kUnknownId, nullptr, nullptr, 0));
         }},
        {"GetParamDefault of an unknown channel",
         [](const Api &api) {
             int32_t value = 0;
             // The id is known but channel 400 lies far beyond its sixteen, which tests the
             // channel check alone.
             return status(api.memory->GetParamDefault(kGain, &value, nullptr, 400));
         }},
        {"SetParam then read back",
         [](const Api &api) {
             const int32_t s = api.memory->SetParam(kGain, 3, 90, 0, 0, 1);
             // The write's reply may still be on its way when SetParam() returns. Without this
             // wait the read could see the old value on the driver and the new one on the
             // in-process device.
             api.settle();
             return status(s) + " / " + readBack(api, kGain, 3);
         }},
        {"SetParam out of range",
         [](const Api &api) {
             int32_t min = 0, max = 0;
             // The limits come from the device under test, and the two writes go one step past
             // each end. A range of 0 to 100 would give 101 and -1.
             api.memory->GetParamRange(kGain, &min, &max, nullptr);
             return QStringLiteral("%1 %2")
                 .arg(api.memory->SetParam(kGain, 3, max + 1, 0, 0, 1))
                 .arg(api.memory->SetParam(kGain, 3, min - 1, 0, 0, 1));
         }},
        {"SetParam of an unknown address",
         [](const Api &api) {
             // The address is wrong in two ways, first by its id and then by a channel that a
             // known id does not have. The value 0 plays no part in the first, as no range belongs
             // to an unknown id.
             return QStringLiteral("%1 %2")
                 .arg(api.memory->SetParam(kUnknownId, 0, 0, 0, 0, 1))
                 .arg(api.memory->SetParam(kGain, 400, 0, 0, 0, 1));
         }},
        {"SetParam of a device-side parameter",
         [](const Api &api) {
             // The id is chosen from the model at run time, the first one marked read-only, with
             // channel 0.
             return status(api.memory->SetParam(firstReadOnlyId(), 0, 0, 0, 0, 1));
         }},
        {"SetParamAllChannels then read back",
         [](const Api &api) {
             const int32_t s = api.memory->SetParamAllChannels(kGain, 70, 1);
             api.settle();
             // Two of the sixteen channels are read back, so a write that reached only the first
             // would show.
             return status(s) + " / " + readBack(api, kGain, 0) + " / " + readBack(api, kGain, 9);
         }},
        {"SetParamAllChannels out of range or unknown",
         [](const Api &api) {
             // 1 << 30 is 1073741824, far above the gain's range. The second call has a harmless
             // value and only the id is wrong.
             return QStringLiteral("%1 %2")
                 .arg(api.memory->SetParamAllChannels(kGain, 1 << 30, 1))
                 .arg(api.memory->SetParamAllChannels(kUnknownId, 0, 1));
         }},
        {"SetParamAllMixes then read back",
         [](const Api &api) {
             const int32_t s = api.memory->SetParamAllMixes(kGain, 2, 60, 1);
             // One call causes several writes, and the reads below must come after all of their
             // replies.
             api.settle();
             // Reads both ends of the block, 16 and 19, on the channel that was written.
             return status(s) + " / " + readBack(api, kGain, 2) + " / "
                 + readBack(api, kGain + 3, 2);
         }},
        {"SetParamAllMixes from inside a block",
         [](const Api &api) {
             // 17..20 are all addresses, but 17 does not begin a block.
             const int32_t s = api.memory->SetParamAllMixes(kGain + 1, 2, 60, 1);
             api.settle();
             return status(s) + " / " + readBack(api, kGain + 1, 2);
         }},
        {"SetParamAllMixes out of range",
         [](const Api &api) { return status(api.memory->SetParamAllMixes(kGain, 2, 1 << 30, 1)); }},
        {"ParamToText",
         [](const Api &api) {
             char16_t *text = nullptr;
             return text16(api.memory->ParamToText(kGain, 3, 90, &text), text);
         }},
        {"ParamToText out of range or unknown",
         [](const Api &api) {
             char16_t *a = nullptr, *b = nullptr;
             const QString first = text16(api.memory->ParamToText(kGain, 3, 1 << 30, &a), a);
             return first + " / " + text16(api.memory->ParamToText(kUnknownId, 0, 0, &b), b);
         }},
        {"ParamToText with a null pointer",
         [](const Api &api) { return status(api.memory->ParamToText(kGain, 3, 90, nullptr)); }},
        {"TextToParam of its own text",
         [](const Api &api) {
             // The text comes from the same device that must then read it, so the row checks the
             // way from 90 to text and back within one device. The text is freed only after
             // TextToParam() has used it.
             char16_t *text = nullptr;
             api.memory->ParamToText(kGain, 3, 90, &text);
             int32_t value = 0;
             const int32_t s = api.memory->TextToParam(kGain, 3, text, &value);
             taskMemFree(text);
             return withValue(s, value);
         }},
        {"TextToParam of texts",
         [](const Api &api) {
             // Besides plain forms the list holds a minus sign that is not the ASCII one (U+2212),
             // half of a surrogate pair on its own, and a character that takes two UTF-16 units.
             const char16_t *const texts[] = {u"-6",         u" -6.5 dB ", u"inf",
                                              u"\u22126 dB", u"\xD800-6",  u"-6\U0001F3B5",
                                              u"nonsense",   u""};
             QStringList answers;
             for (const char16_t *text : texts) {
                 int32_t value = 0;
                 answers << withValue(api.memory->TextToParam(kGain, 3, text, &value), value);
             }
             return answers.join(" / ");
         }},
        {"TextToParam of a very long text",
         [](const Api &api) {
             // 5000 code units: zeros, then a one.
             std::u16string text(4999, u'0');
             text += u'1';
             int32_t value = 0;
             return withValue(api.memory->TextToParam(kGain, 3, text.c_str(), &value), value);
         }},
        {"TextToParam with null pointers or unknown id",
         [](const Api &api) {
             // One wrong argument per call: no text, no place for the value, and an id that does
             // not exist.
             int32_t value = 0;
             return QStringLiteral("%1 %2 %3")
                 .arg(api.memory->TextToParam(kGain, 3, nullptr, &value))
                 .arg(api.memory->TextToParam(kGain, 3, u"-6", nullptr))
                 .arg(api.memory->TextToParam(kUnknownId, 0, u"-6", &value));
         }},
        {"report text of a change",
         [](const Api &api) {
             api.memory->AdviseParam(kGain, 3, api.observer);
             api.memory->SetParam(kGain, 3, 77, 0, 0, 1);
             // Waiting for the report comes first. The driver reports on its own thread, so
             // lastText() read straight after SetParam() could still be empty.
             const QString reports = api.reportsAfter(1).join(',');
             return reports + " " + api.observer->lastText();
         }},
        {"snapshot round trip",
         [](const Api &api) {
             // The device allocates the block and the caller frees it, here only after
             // SetSnapshot() has read it.
             uint8_t *block = nullptr;
             uint32_t size = 0;
             const int32_t got = api.memory->GetSnapshot(&block, &size, 0);
             const int32_t set = api.memory->SetSnapshot(block, size, 0);
             taskMemFree(block);
             // Only whether the size is above zero enters the answer, so snapshots of different
             // lengths still count as equal.
             return QStringLiteral("%1 %2 %3").arg(got).arg(size > 0).arg(set);
         }},
        {"snapshot with null pointers",
         [](const Api &api) {
             // Each call lacks one pointer. The last claims 16 bytes behind a null block, while
             // the empty case, null with size 0, has its own row.
             uint32_t size = 0;
             uint8_t *block = nullptr;
             return QStringLiteral("%1 %2 %3")
                 .arg(api.memory->GetSnapshot(nullptr, &size, 0))
                 .arg(api.memory->GetSnapshot(&block, nullptr, 0))
                 .arg(api.memory->SetSnapshot(nullptr, 16, 0));
         }},
        {"SetSnapshot of nothing",
         [](const Api &api) { return status(api.memory->SetSnapshot(nullptr, 0, 0)); }},
        {"SendCommand with bad arguments",
         [](const Api &api) {
             // The array holds 4 bytes and the second call claims 70000, so the size must be
             // turned down before any byte is read.
             const uint8_t bytes[4] = {};
             return QStringLiteral("%1 %2")
                 .arg(api.device->SendCommand(kCmdIdentify, nullptr, 4))
                 .arg(api.device->SendCommand(kCmdIdentify, bytes, 70000));
         }},
        {"GetSampleRate",
         [](const Api &api) {
             int32_t hz = 0;
             // Kept apart from the null call below, so hz is complete when the answer is put
             // together.
             const int32_t s = api.device->GetSampleRate(&hz);
             return QStringLiteral("%1 %2 %3")
                 .arg(s)
                 .arg(hz)
                 .arg(api.device->GetSampleRate(nullptr));
         }},
        {"QueryInterface",
         [](const Api &api) {
             // The variable points at itself, which is an easy non-null start value. If the
             // failing call clears it the answer says "cleared", otherwise "kept".
             void *out = &out;
             const int32_t unknown = api.memory->QueryInterface(kNoSuchInterface, &out);
             const QString cleared = out ? "kept" : "cleared";
             return QStringLiteral("%1 %2 %3")
                 .arg(unknown)
                 .arg(cleared)
                 .arg(api.memory->QueryInterface(kIidDeviceApi, nullptr));
         }},
        {"effect unavailable",
         [](const Api &api) { return status(api.memory->IsEffectUnavailable(0, 0)); }},
    };
    return table;
}

} // namespace

// Runs each entry of calls() twice, first on the real driver connected to a daemon and then on the
// in-process device, and compares the two strings. Every row starts from a new daemon, a new
// observer and new device objects, so rows may change parameters freely and need not restore them.
class TestDriverParity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameAnswers_data();
    void sameAnswers();

private:
    // Lives for one row: init() makes it and cleanup() destroys it, so values written by one row
    // cannot reach the next.
    std::unique_ptr<VdevDaemon> m_daemon;
};

void TestDriverParity::init()
{
    m_daemon = std::make_unique<VdevDaemon>();
    // When this fails Qt Test skips the row's test function, so no row runs without a daemon.
    QVERIFY(m_daemon->start());
}

void TestDriverParity::cleanup()
{
    m_daemon.reset();
}

void TestDriverParity::sameAnswers_data()
{
    QTest::addColumn<int>("row");
    // Only the index goes through Qt's data table. sameAnswers() looks the function up in calls()
    // again.
    for (int i = 0; i < calls().size(); ++i)
        QTest::newRow(calls()[i].first) << i;
}

void TestDriverParity::sameAnswers()
{
    QFETCH(int, row);
    const Call &call = calls()[row].second;

    QString driverAnswer;
    {
        // Declared before the driver and so destroyed after it: the driver reports on its own
        // thread and needs the observer as long as it lives.
        RecordingObserver observer;
        DriverClient driver;
        QVERIFY(driver.isValid());
        QCOMPARE(driver.initializeStatus(), kOk);
        // Kept outside the block, since the driver and its observer are gone before the in-process
        // device is made.
        driverAnswer = call(Api{driver.memory(), driver.device(), &observer});
        // Takes back what the row may have left advised. The statuses are ignored, as many rows
        // advised nothing. Parameter advises are undone for kGain on channel 3 only, so a new row
        // that advises another address has to unadvise it itself.
        driver.memory()->UnadviseParam(kGain, 3, &observer);
        driver.device()->UnadviseStatus(&observer);
        driver.device()->UnadviseMeter(&observer);
    }

    QString localAnswer;
    {
        RecordingObserver observer;
        kxvdev::LocalMixerApi *local = kxvdev::LocalMixerApi::create();
        // One object implements both interfaces, so the same pointer fills both fields.
        localAnswer = call(Api{local, local, &observer});
        local->UnadviseParam(kGain, 3, &observer);
        local->UnadviseStatus(&observer);
        local->UnadviseMeter(&observer);
        // Gives up the reference that create() returned, after the observer has been taken off.
        local->Release();
    }

    // Qt prints the first argument as the actual value and the second as the expected one, so the
    // driver's answer is the standard.
    QCOMPARE(localAnswer, driverAnswer);
}

QTEST_GUILESS_MAIN(TestDriverParity)
#include "tst_driverparity.moc"

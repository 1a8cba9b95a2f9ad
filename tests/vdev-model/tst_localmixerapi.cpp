// The in-process driver over the device model, as the editor's tests use it.

#include "LocalMixerApi.h"
#include "device/EffectParamIds.h"

#include <QtTest>

#include <cstdlib>
#include <functional>
#include <string>

using namespace kxvdev;
using namespace kxdriver;

namespace {

// One call of RecordingMemObserver::Notify. The text is held as a QString of its own, so a report
// stays readable after the pointer passed to Notify is gone.
struct Report {
    uint16_t id;
    uint16_t channel;
    int32_t value;
    QString text;
};

// Keeps the parameter reports in the order they came. AddRef and Release return a constant 1 and
// delete nothing, because the tests keep their observers on the stack.
class RecordingMemObserver final : public IMemObserver
{
public:
    int32_t QueryInterface(const Guid &, void **) override { return kErrNoInterface; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) override
    {
        reports.push_back({id, channel, value, text ? QString::fromUtf16(text) : QString()});
        // The report is stored before the hook runs, so a hook that calls back into the API, or
        // fails to return normally, leaves the record complete.
        if (onNotify)
            onNotify();
        return 0;
    }
    std::vector<Report> reports;
    std::function<void()> onNotify;
};

// Keeps kind and value of each status report in two parallel lists: kinds[i] and values[i] belong
// to the same report.
class RecordingStatusObserver final : public IStatusObserver
{
public:
    int32_t QueryInterface(const Guid &, void **) override { return kErrNoInterface; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Notify(int32_t kind, const void *data, int32_t value) override
    {
        kinds.push_back(kind);
        values.push_back(value);
        // Only for this kind is data read, as an array of three UTF-16 string pointers. They are
        // appended, so a second versions report would make six entries.
        if (kind == kStatusVersions && data) {
            const auto *texts = static_cast<const char16_t *const *>(data);
            for (int i = 0; i < 3; ++i)
                versions << QString::fromUtf16(texts[i]);
        }
        // Optional list shared with another observer's hook. It shows the order of reports across
        // different observers, which their separate lists cannot.
        if (order)
            order->push_back(QString("status %1").arg(kind));
        return 0;
    }
    std::vector<int32_t> kinds;
    std::vector<int32_t> values;
    QStringList versions;
    QStringList *order = nullptr;
};

class RecordingMeterObserver final : public IMeterObserver
{
public:
    int32_t QueryInterface(const Guid &, void **) override { return kErrNoInterface; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Notify(const uint32_t *values, int32_t count) override
    {
        // Copies the count words into a vector of their own, so later frames cannot alter the ones
        // already recorded.
        frames.emplace_back(values, values + count);
        return 0;
    }
    std::vector<std::vector<uint32_t>> frames;
};

// Holds the one reference create() hands out.
struct ApiFixture {
    LocalMixerApi *api = LocalMixerApi::create();
    ~ApiFixture() { api->Release(); }
};

// Takes over a text that the API allocated: it is copied first and then freed, so the caller must
// not use the pointer again. Null gives an empty string, and free() accepts null.
QString takeText(char16_t *text)
{
    const QString s = text ? QString::fromUtf16(text) : QString();
    std::free(text);
    return s;
}

} // namespace

// Each slot makes its own LocalMixerApi, so values, registrations and faults set by one test do
// not reach the next.
class TestLocalMixerApi : public QObject
{
    Q_OBJECT

private slots:
    void interfacesAndReferences();
    void writerSeesItsOwnWrite();
    void notifyFlagAndUnadvise();
    void observerMayUnadviseAnother();
    void textsThroughUtf16();
    void snapshotThroughTheInterface();
    void unplugAndPlug();
    void rateChangeReleasesUnits();
    void phantomFromTheDeviceSide();
    void metersOnlyWhileStreaming();
    void gainReductionIsReported();
    void commands();
    void attachFault();
    void effectsThroughTheInterface();
};

// Checks that both interfaces belong to one object with one reference count, and that the count
// reaching zero is what ends it.
void TestLocalMixerApi::interfacesAndReferences()
{
    LocalMixerApi *api = LocalMixerApi::create();
    void *memory = nullptr;
    void *device = nullptr;
    void *unknown = nullptr;
    QCOMPARE(api->QueryInterface(kIidMemoryApi, &memory), kOk);
    QCOMPARE(api->QueryInterface(kIidDeviceApi, &device), kOk);
    QCOMPARE(api->QueryInterface(kIidUnknown, &unknown), kOk);
    // The inner cast picks the base-class part before the address becomes a void pointer. With two
    // interface bases the parts can lie at different addresses, so casting api straight to void *
    // could compare the wrong one.
    QCOMPARE(memory, static_cast<void *>(static_cast<IMemoryApi *>(api)));
    QCOMPARE(device, static_cast<void *>(static_cast<IDeviceApi *>(api)));
    // The unknown interface is answered with the memory interface's pointer, which is why it can
    // be cast to IMemoryApi for its release below.
    QCOMPARE(unknown, memory);
    // Starts as a non-null pointer, so that the null check below proves the failing query cleared
    // it.
    void *none = &memory;
    QCOMPARE(api->QueryInterface(kClsidMixerComponent, &none), kErrNoInterface);
    QVERIFY(none == nullptr);
    QCOMPARE(api->QueryInterface(kIidMemoryApi, nullptr), kErrInvalidArg);

    // Four references now: create() and three queries. Through either interface.
    auto *mem = static_cast<IMemoryApi *>(memory);
    auto *dev = static_cast<IDeviceApi *>(device);
    // The count is raised through one interface and lowered through both in turn. The steps 5, 4,
    // 3, 2, 1, 0 only work out when they share one counter.
    QCOMPARE(dev->AddRef(), 5u);
    QCOMPARE(mem->Release(), 4u);
    QCOMPARE(dev->Release(), 3u);
    QCOMPARE(mem->Release(), 2u);
    QCOMPARE(static_cast<IMemoryApi *>(unknown)->Release(), 1u);
    QCOMPARE(api->Release(), 0u); // deleted here
}

// Follows a write made with the notify flag (the last argument, 1): the writing client's own
// observer is called before SetParam returns, and only the observer of that address.
void TestLocalMixerApi::writerSeesItsOwnWrite()
{
    ApiFixture f;
    RecordingMemObserver fader;
    RecordingMemObserver other;
    QCOMPARE(f.api->AdviseParam(16, 3, &fader), kOk);
    // A repeated registration answers kFalse and adds nothing, which the single report after the
    // first write confirms.
    QCOMPARE(f.api->AdviseParam(16, 3, &fader), kFalse); // once per address
    QCOMPARE(f.api->AdviseParam(17, 3, &other), kOk);
    QCOMPARE(f.api->AdviseParam(15, 0, &other), kErrUnknownAddress);
    QCOMPARE(f.api->AdviseParam(16, 3, nullptr), kErrInvalidArg);

    QCOMPARE(f.api->SetParam(16, 3, 91, 0, 0, 1), kOk);
    int32_t v = 0;
    QCOMPARE(f.api->GetParam(16, 3, &v, 0), kOk);
    QCOMPARE(v, 91);
    QCOMPARE(fader.reports.size(), size_t(1));
    QCOMPARE(fader.reports[0].value, 91);
    QCOMPARE(fader.reports[0].text, QString("-6.00"));
    QVERIFY(other.reports.empty());
    // A client's write marks the state as changed until ClearChanged() resets the mark.
    QCOMPARE(f.api->IsUnchanged(), 0);
    QCOMPARE(f.api->ClearChanged(), kOk);
    QCOMPARE(f.api->IsUnchanged(), 1);

    // Writing the value it already has reports nothing.
    QCOMPARE(f.api->SetParam(16, 3, 91, 0, 0, 1), kOk);
    QCOMPARE(fader.reports.size(), size_t(1));
    // A refused write neither changes nor reports.
    QCOMPARE(f.api->SetParam(16, 3, 200, 0, 0, 1), kErrOutOfRange);
    QCOMPARE(f.api->SetParam(16, 28, 1, 0, 0, 1), kErrUnknownAddress);
    QCOMPARE(f.api->GetParam(16, 3, &v, 0), kOk);
    QCOMPARE(v, 91);
    QCOMPARE(fader.reports.size(), size_t(1));

    // All mixes: one report per address of the block.
    QCOMPARE(f.api->SetParamAllMixes(16, 3, 50, 1), kOk);
    // Ids 16 and 17 lie in the same block, so writing all mixes from id 16 reaches both observers:
    // fader goes from 1 to 2 reports, other from 0 to 1.
    QCOMPARE(fader.reports.size(), size_t(2));
    QCOMPARE(other.reports.size(), size_t(1));
    // Writes id 17 on all its channels. The observer is registered for channel 3 alone and so gets
    // one report, not one per channel.
    QCOMPARE(f.api->SetParamAllChannels(17, 60, 1), kOk);
    QCOMPARE(other.reports.size(), size_t(2));
    QCOMPARE(other.reports.back().value, 60);
}

// With a notify flag of 0 the value is stored but nobody is told.
void TestLocalMixerApi::notifyFlagAndUnadvise()
{
    ApiFixture f;
    RecordingMemObserver o;
    QCOMPARE(f.api->AdviseParam(21, 0, &o), kOk);
    QCOMPARE(f.api->SetParam(21, 0, -3, 0, 0, 0), kOk);
    QVERIFY(o.reports.empty());
    int32_t v = 0;
    QCOMPARE(f.api->GetParam(21, 0, &v, 0), kOk);
    QCOMPARE(v, -3);
    QCOMPARE(f.api->UnadviseParam(21, 0, &o), kOk);
    QCOMPARE(f.api->UnadviseParam(21, 0, &o), kErrInvalidArg);
    // This write has the flag set again, so the silence that follows comes from the removed
    // registration and not from the flag.
    QCOMPARE(f.api->SetParam(21, 0, 4, 0, 0, 1), kOk);
    QVERIFY(o.reports.empty());
}

// An observer may change the registrations and read values from inside its own report. The API
// must therefore neither walk a list that this breaks nor hold a lock that blocks the nested
// calls.
void TestLocalMixerApi::observerMayUnadviseAnother()
{
    ApiFixture f;
    RecordingMemObserver first;
    RecordingMemObserver second;
    // The order of registration matters: first is reported to before second, so it can still
    // remove second in time.
    QCOMPARE(f.api->AdviseParam(48, 0, &first), kOk);
    QCOMPARE(f.api->AdviseParam(48, 0, &second), kOk);
    // The first observer's receiver goes away and takes the second with it.
    first.onNotify = [&] {
        f.api->UnadviseParam(48, 0, &second);
        int32_t v = 0;
        f.api->GetParam(48, 0, &v, 0); // calling back in is allowed
    };
    QCOMPARE(f.api->SetParam(48, 0, 80, 0, 0, 1), kOk);
    QCOMPARE(first.reports.size(), size_t(1));
    // The second observer was registered when the write began, yet once removed it must not be
    // called, since its receiver may no longer exist.
    QVERIFY(second.reports.empty());
}

void TestLocalMixerApi::textsThroughUtf16()
{
    ApiFixture f;
    char16_t *text = nullptr;
    QCOMPARE(f.api->ParamToText(21, 0, -16, &text), kOk);
    QCOMPARE(takeText(text), QString("L16"));
    QCOMPARE(f.api->ParamToText(106, 0, 17, &text), kOk);
    QCOMPARE(takeText(text), QString("2.0s"));
    // An arbitrary non-null value that is never dereferenced. It shows that a failing ParamToText
    // sets the pointer to null, so a caller can free it without checking the result.
    text = reinterpret_cast<char16_t *>(0x1);
    QCOMPARE(f.api->ParamToText(16, 0, 500, &text), kErrOutOfRange);
    QVERIFY(text == nullptr);

    int32_t v = 0;
    // Leading space and unit are accepted. The result 90 is one step below 91, whose text is
    // "-6.00".
    QCOMPARE(f.api->TextToParam(16, 0, u" -6.5dB", &v), kOk);
    QCOMPARE(v, 90);
    QCOMPARE(f.api->TextToParam(16, 0, u"-\u221E", &v), kOk); // the infinity sign
    QCOMPARE(v, 0);
    // Half of a surrogate pair is not valid UTF-16, so the text is refused as an argument instead
    // of being converted with a replacement character.
    const char16_t loneSurrogate[] = {u'r', char16_t(0xD800), 0};
    QCOMPARE(f.api->TextToParam(21, 0, loneSurrogate, &v), kErrInvalidArg);
    QCOMPARE(f.api->TextToParam(21, 0, nullptr, &v), kErrInvalidArg);

    // The flag starts at -1, a value not expected below, so that a 0 proves it was written.
    int32_t min = 0, max = 0, flag = -1;
    QCOMPARE(f.api->GetParamRange(21, &min, &max, &flag), kOk);
    QCOMPARE(min, -16);
    QCOMPARE(max, 16);
    QCOMPARE(flag, 0);
    QCOMPARE(f.api->GetParamRange(105, &min, &max, &flag), kOk);
    QCOMPARE(flag, 1);
    QCOMPARE(f.api->GetParamRange(15, &min, &max, &flag), kErrUnknownAddress);
    QCOMPARE(f.api->GetParamDefault(16, &v, &flag, 0), kOk);
    QCOMPARE(v, 103);
    QCOMPARE(flag, 0);
    QCOMPARE(f.api->GetParamDefault(69, &v, &flag, 0), kOk);
    QCOMPARE(v, 1); // headphone 2 listens to MIX 2
    QCOMPARE(flag, 1);
    QCOMPARE(f.api->GetParamDefault(69, &v, &flag, 1), kErrUnknownAddress);
}

// Saves the untouched state, changes one value and restores it, then checks that a damaged
// snapshot does nothing at all.
void TestLocalMixerApi::snapshotThroughTheInterface()
{
    ApiFixture f;
    RecordingMemObserver fader;
    RecordingStatusObserver status;
    QCOMPARE(f.api->AdviseStatus(&status), kOk);
    uint8_t *block = nullptr;
    uint32_t size = 0;
    QCOMPARE(f.api->GetSnapshot(&block, &size, 0), kOk);
    QVERIFY(block && size > 16);
    // The block belongs to the caller and is released with free(), so the test works on a copy.
    const std::vector<uint8_t> scene(block, block + size);
    std::free(block);

    QCOMPARE(f.api->SetParam(33, 0, 20, 0, 0, 1), kOk);
    // Registered after the write of 20, so the one report counted below can only come from the
    // restore, which puts back the default 103.
    QCOMPARE(f.api->AdviseParam(33, 0, &fader), kOk);
    QCOMPARE(f.api->SetSnapshot(scene.data(), static_cast<uint32_t>(scene.size()), 1), kOk);
    QCOMPARE(fader.reports.size(), size_t(1));
    QCOMPARE(fader.reports[0].value, 103);
    QCOMPARE(status.kinds, std::vector<int32_t>{kStatusStoreCompleted});

    std::vector<uint8_t> broken = scene;
    // One flipped bit is enough to have the block refused. The observers' counts stay at 1, so
    // nothing is applied in part or announced before the check.
    broken[30] ^= 1;
    QCOMPARE(f.api->SetSnapshot(broken.data(), static_cast<uint32_t>(broken.size()), 1),
             kErrCorrupt);
    QCOMPARE(status.kinds.size(), size_t(1));
    QCOMPARE(fader.reports.size(), size_t(1));
}

// Without a device, writes, effects and commands are refused while values can still be read.
void TestLocalMixerApi::unplugAndPlug()
{
    ApiFixture f;
    RecordingStatusObserver status;
    QCOMPARE(f.api->AdviseStatus(&status), kOk);
    QCOMPARE(f.api->AdviseStatus(&status), kFalse);
    QCOMPARE(f.api->IsDeviceMissing(), 0);
    f.api->unplug();
    f.api->unplug(); // already out: no second report
    QCOMPARE(f.api->IsDeviceMissing(), 1);
    QCOMPARE(f.api->SetParam(16, 0, 1, 0, 0, 1), kErrNoDevice);
    QCOMPARE(f.api->AssignEffect(0, 0, 0), kErrNoDevice);
    QCOMPARE(f.api->SendCommand(kCmdRequestVersions, nullptr, 0), kErrNoDevice);
    int32_t v = 0;
    QCOMPARE(f.api->GetParam(16, 0, &v, 0), kOk);
    // Still the default 103, so the refused write of 1 did not reach the stored state.
    QCOMPARE(v, 103);
    f.api->plug();
    QCOMPARE(f.api->IsDeviceMissing(), 0);
    QCOMPARE(status.kinds, (std::vector<int32_t>{kStatusConnection, kStatusConnection}));
    // The value of a connection report is the new state: 0 for unplugged, 1 for plugged. The
    // second unplug() left no entry.
    QCOMPARE(status.values, (std::vector<int32_t>{0, 1}));
    QCOMPARE(f.api->SetParam(16, 0, 1, 0, 0, 1), kOk);
    QCOMPARE(f.api->UnadviseStatus(&status), kOk);
    f.api->unplug();
    QCOMPARE(status.kinds.size(), size_t(2));
}

// A higher sample rate takes effect units away. The release is reported first and the new rate
// after it, so that a client hearing of the rate already has the patch values that go with it.
void TestLocalMixerApi::rateChangeReleasesUnits()
{
    ApiFixture f;
    QStringList order;
    RecordingStatusObserver status;
    status.order = &order;
    RecordingMemObserver patch;
    patch.onNotify = [&] { order << "param"; };
    QCOMPARE(f.api->AdviseStatus(&status), kOk);
    for (uint16_t ch = 0; ch < 6; ++ch)
        QCOMPARE(f.api->AssignEffect(0, ch, 0), kOk);
    // Registered after the six assignments, so the first report this observer gets is the release
    // of channel 5's unit, with value 0.
    QCOMPARE(f.api->AdviseParam(5, 5, &patch), kOk);
    QCOMPARE(f.api->setRate(96000), kOk);
    QCOMPARE(order, (QStringList{"param", "status 3"}));
    QCOMPARE(status.values.back(), 96000);
    QCOMPARE(patch.reports[0].value, 0);
    int32_t hz = 0;
    QCOMPARE(f.api->GetSampleRate(&hz), kOk);
    QCOMPARE(hz, 96000);
    // No unit is left for channel 10 at this rate.
    QCOMPARE(f.api->IsEffectUnavailable(0, 10), 1);
    QCOMPARE(f.api->setRate(32000), kErrOutOfRange);
    // The refused 32000 left the rate at 96000, so this call changes nothing and the list stays at
    // two entries.
    QCOMPARE(f.api->setRate(96000), kOk); // unchanged: nothing reported
    QCOMPARE(order.size(), 2);
}

// The address is read-only for clients but changes when the device side switches phantom power,
// and its observers are then told as usual.
void TestLocalMixerApi::phantomFromTheDeviceSide()
{
    ApiFixture f;
    RecordingMemObserver light;
    QCOMPARE(f.api->AdviseParam(81, 1, &light), kOk);
    QCOMPARE(f.api->SetParam(81, 1, 1, 0, 0, 1), kErrReadOnly);
    QVERIFY(light.reports.empty());
    QCOMPARE(f.api->setPhantom(1, true), kOk);
    QCOMPARE(light.reports.size(), size_t(1));
    QCOMPARE(light.reports[0].text, QString("ON"));
    QCOMPARE(f.api->IsUnchanged(), 1); // not a client's change
}

// Frames flow only while a device is plugged in and Begin() has been called; pumpMeters() returns
// false otherwise and delivers nothing.
void TestLocalMixerApi::metersOnlyWhileStreaming()
{
    ApiFixture f;
    RecordingMeterObserver meter;
    QCOMPARE(f.api->AdviseMeter(&meter), kOk);
    QCOMPARE(f.api->setSignal(18, {SignalKind::Sine, -20.0}), kOk);
    QVERIFY(!f.api->pumpMeters(1.0 / 30));
    QVERIFY(meter.frames.empty());

    QCOMPARE(f.api->Begin(), kOk);
    QVERIFY(f.api->isMetering());
    QVERIFY(f.api->pumpMeters(1.0 / 30));
    QCOMPARE(meter.frames.size(), size_t(1));
    QCOMPARE(meter.frames[0].size(), size_t(kMeterWords));
    // The signal set at index 18 shows with the same level in words 36 and 37.
    QCOMPARE(meter.frames[0][36], 6144u);
    QCOMPARE(meter.frames[0][37], 6144u);

    f.api->unplug();
    QVERIFY(!f.api->pumpMeters(1.0 / 30));
    f.api->plug();
    // Plugging in again resumes the stream without another Begin(), unlike opening a session
    // below.
    QVERIFY(f.api->pumpMeters(1.0 / 30));
    // Command 13 opens a new session: no meters until Begin() again.
    QCOMPARE(f.api->SendCommand(kCmdOpenSession, nullptr, 0), kOk);
    QVERIFY(!f.api->pumpMeters(1.0 / 30));
    QCOMPARE(f.api->Begin(), kOk);
    QVERIFY(f.api->pumpMeters(1.0 / 30));
    QCOMPARE(f.api->End(), kOk);
    QVERIFY(!f.api->pumpMeters(1.0 / 30));
    // One frame before the unplugging, one after plugging in and one after the second Begin(). The
    // refused pumps added none.
    QCOMPARE(meter.frames.size(), size_t(3));
    QCOMPARE(f.api->UnadviseMeter(&meter), kOk);
    QCOMPARE(f.api->Begin(), kOk);
    // Pumping succeeds without any meter observer; the count stays at 3 because this one was
    // removed.
    QVERIFY(f.api->pumpMeters(1.0 / 30));
    QCOMPARE(meter.frames.size(), size_t(3));
}

void TestLocalMixerApi::gainReductionIsReported()
{
    ApiFixture f;
    RecordingMemObserver gr;
    QCOMPARE(f.api->setSignal(2, {SignalKind::Sine, 0.0}), kOk);
    QCOMPARE(f.api->AssignEffect(0, 2, 0), kOk);
    QCOMPARE(f.api->AdviseParam(kChStripGainReduction, 0, &gr), kOk);
    QCOMPARE(f.api->Begin(), kOk);
    // Thirty steps of 1/30 s make one second of signal, which lets the gain reduction settle. Only
    // the last report is compared.
    for (int i = 0; i < 30; ++i)
        f.api->pumpMeters(1.0 / 30);
    QVERIFY(!gr.reports.empty());
    // 20 dB over a 3:1 compressor: about 13.3 dB.
    QCOMPARE(gr.reports.back().value, 133);
    QCOMPARE(gr.reports.back().text, QString("-13.3dB"));
    QCOMPARE(f.api->SetParam(kChStripGainReduction, 0, 0, 0, 0, 1), kErrReadOnly);
}

// Accepted commands are logged in the order sent; refused ones leave no trace in the log.
void TestLocalMixerApi::commands()
{
    ApiFixture f;
    RecordingStatusObserver status;
    QCOMPARE(f.api->AdviseStatus(&status), kOk);
    const char identity[] = "EDITOR\n1.0.4";
    // Six letters, a line feed, five characters and the terminating NUL, which is sent along.
    // identification() returns the text without that NUL.
    QCOMPARE(sizeof identity, size_t(13));
    QCOMPARE(f.api->SendCommand(kCmdOpenSession, nullptr, 0), kOk);
    QCOMPARE(f.api->SendCommand(kCmdIdentify, reinterpret_cast<const uint8_t *>(identity),
                                sizeof identity),
             kOk);
    QCOMPARE(f.api->SendCommand(kCmdResync, nullptr, 0), kOk);
    QCOMPARE(f.api->SendCommand(kCmdRequestVersions, nullptr, 0), kOk);
    QCOMPARE(f.api->SendCommand(kCmdStoreCompleted, nullptr, 0), kOk);
    QCOMPARE(f.api->SendCommand(kCmdIdentify, nullptr, 0), kErrInvalidArg);
    QCOMPARE(f.api->SendCommand(77, nullptr, 0), kErrInvalidArg);
    // Five accepted commands. The Identify without data and the unknown 77 are missing from the
    // list.
    QCOMPARE(f.api->commands(), (std::vector<int32_t>{13, 11, 12, 9, 1}));
    QCOMPARE(f.api->identification(), std::string("EDITOR\n1.0.4"));
    // Of these five only the request for versions and the completed store are answered with a
    // status report.
    QCOMPARE(status.kinds, (std::vector<int32_t>{kStatusVersions, kStatusStoreCompleted}));
    QCOMPARE(status.versions, (QStringList{"V1.02", "V1.10", "V1.03"}));
    f.api->clearCommands();
    QVERIFY(f.api->commands().empty());
}

// The fault makes Attach() fail only while it is set; afterwards the same object attaches again
// without a new Initialize().
void TestLocalMixerApi::attachFault()
{
    ApiFixture f;
    QCOMPARE(f.api->Initialize(), kOk);
    QCOMPARE(f.api->Attach(), kOk);
    f.api->setAttachFault(true);
    QVERIFY(f.api->Attach() < 0);
    f.api->setAttachFault(false);
    QCOMPARE(f.api->Attach(), kOk);
    QVERIFY(f.api->QueryState() != 0);
    QCOMPARE(f.api->QueryCount(), 1);
}

// Follows one effect unit from one position of channel 7 to the other, then uses up all units.
void TestLocalMixerApi::effectsThroughTheInterface()
{
    ApiFixture f;
    RecordingMemObserver pre;
    RecordingMemObserver post;
    QCOMPARE(f.api->AdviseParam(5, 7, &pre), kOk);
    QCOMPARE(f.api->AdviseParam(6, 7, &post), kOk);
    QCOMPARE(f.api->AssignEffect(0, 7, 0), kOk);
    QCOMPARE(f.api->AssignEffect(0, 7, 1), kOk);
    // Assigning at position 0 reports "FX 1" on id 5. Assigning the same effect at position 1
    // moves it: id 5 reports 0 and id 6 reports 1.
    QCOMPARE(pre.reports.size(), size_t(2));
    QCOMPARE(pre.reports[0].text, QString("FX 1"));
    QCOMPARE(pre.reports[1].value, 0);
    QCOMPARE(post.reports.size(), size_t(1));
    QCOMPARE(post.reports[0].value, 1);
    QCOMPARE(f.api->ReleaseEffect(0, 7), kOk);
    QCOMPARE(post.reports.back().value, 0);
    // Eight channels take all the units. This needs the release above, or the last assignment
    // would find none left.
    for (uint16_t ch = 10; ch < 18; ++ch)
        QCOMPARE(f.api->AssignEffect(0, ch, 0), kOk);
    QCOMPARE(f.api->IsEffectUnavailable(0, 7), 1);
    // Channel 10 holds a unit itself, so for it the effect does not count as unavailable.
    QCOMPARE(f.api->IsEffectUnavailable(0, 10), 0);
    QCOMPARE(f.api->AssignEffect(0, 7, 0), kErrNoResource);
}

// Runs the slots without a GUI application. The moc output is included after it because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLocalMixerApi)
#include "tst_localmixerapi.moc"

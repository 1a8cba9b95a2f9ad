// SetupData against the in-process device: creation of the driver objects,
// the digital layout and display size tables with their signals, the output
// mix, the blind state, the effect arrays and the device-wide setup writes.

#include "InProcessDevice.h"
#include "RecordingDevice.h"

#include "device/IDeviceApi.h"
#include "device/SetupData.h"
#include "history/HistoryMemoryApi.h"
#include "mixer/ParamId.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

// Every signal of a SetupData, as text, in emission order.
QStringList *logSignals(SetupData *setup)
{
    // The log lives on the heap and is freed by the setup's destroyed signal, so callers never
    // delete it and must not read it once the setup is gone. Only signals emitted after this call
    // are kept; a test that wants to ignore its preparation calls this afterwards or clears the
    // list.
    auto *log = new QStringList;
    QObject::connect(setup, &QObject::destroyed, [log] { delete log; });
    // Captures the pointer, not the list, so each connection below appends to the same log. That
    // shared list is what lets a test check the order between different signals.
    auto add = [log](const QString &entry) { *log << entry; };
    QObject::connect(setup, &SetupData::dispSizeChanged,
                     [add](int v) { add(QStringLiteral("dispSizeChanged(%1)").arg(v)); });
    QObject::connect(setup, &SetupData::viewTypeChanged,
                     [add](int v) { add(QStringLiteral("viewTypeChanged(%1)").arg(v)); });
    QObject::connect(setup, &SetupData::samplingFrequencyChanged,
                     [add](int v) { add(QStringLiteral("samplingFrequencyChanged(%1)").arg(v)); });
    QObject::connect(setup, &SetupData::outputChannelChanged,
                     [add](int v) { add(QStringLiteral("outputChannelChanged(%1)").arg(v)); });
    QObject::connect(setup, &SetupData::digitalLayoutChanged,
                     [add] { add(QStringLiteral("digitalLayoutChanged")); });
    QObject::connect(setup, &SetupData::assignPrmCh, [add] { add(QStringLiteral("assignPrmCh")); });
    QObject::connect(setup, &SetupData::knobMouseControlChanged,
                     [add](int v) { add(QStringLiteral("knobMouseControlChanged(%1)").arg(v)); });
    QObject::connect(setup, &SetupData::sliderMouseControlChanged,
                     [add](int v) { add(QStringLiteral("sliderMouseControlChanged(%1)").arg(v)); });
    QObject::connect(setup, &SetupData::blindEnabled, [add](bool v) {
        add(QStringLiteral("blindEnabled(%1)").arg(v ? "true" : "false"));
    });
    QObject::connect(setup, &SetupData::fxInsPointChanged, [add](int c, int v) {
        add(QStringLiteral("fxInsPointChanged(%1,%2)").arg(c).arg(v));
    });
    QObject::connect(setup, &SetupData::chFxTypeChanged, [add](int c, int v) {
        add(QStringLiteral("chFxTypeChanged(%1,%2)").arg(c).arg(v));
    });
    return log;
}

int deviceValue(kxdriver::IMemoryApi *api, quint16 id, quint16 channel)
{
    // The status of GetParam is not looked at. The odd start value stands in for it: a read that
    // stores nothing returns -12345, which matches none of the fixed values the tests expect,
    // where a start of 0 could pass as a real result.
    int32_t value = -12345;
    api->GetParam(id, channel, &value, 0);
    return value;
}

} // namespace

// Each test function, and each row of its data table, runs between its own init and cleanup, so no
// device state carries over. Tests act on a SetupData and then check three sides: its getters, the
// signal log, and the writes seen by the recording device.
class TestSetupData : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsDriverObjects();
    void missingDriverObjects_data();
    void missingDriverObjects();
    void digitalLayoutAndDisplaySize_data();
    void digitalLayoutAndDisplaySize();
    void doubleRateMovesAdatLayout();
    void setupAndAboutViewsAlwaysLarge_data();
    void setupAndAboutViewsAlwaysLarge();
    void outputChannel_data();
    void outputChannel();
    void blindLock();
    void changeOnlySetters();
    void mouseModesAlwaysEmit();
    void fxArrays();
    void fxArraysRefuseShortBlocks();
    void digitalModeBits();
    void outputLevelKnobs();
    void hpfAll();
    void linkOfEitherChannelOfPair();
    void slotChannelFollowsLayout();

private:
    // The result takes its driver objects from m_api, so it has to be destroyed before cleanup
    // deletes that. Keeping it in a local variable of the test ensures this.
    std::unique_ptr<SetupData> makeSetup();

    InProcessDevice *m_device = nullptr;
    RecordingDevice *m_api = nullptr;
};

void TestSetupData::init()
{
    m_device = new InProcessDevice;
    // A failure here returns from init at once, leaving m_api null as cleanup set it, and deleting
    // a null pointer does nothing.
    QVERIFY(m_device->memoryApi());
    m_api = new RecordingDevice(m_device->device());
}

void TestSetupData::cleanup()
{
    // Reverse order of creation: the recording device was built on the device that m_device
    // provides, so it goes first.
    delete m_api;
    m_api = nullptr;
    delete m_device;
    m_device = nullptr;
}

std::unique_ptr<SetupData> TestSetupData::makeSetup()
{
    // Using the recorder's factory instead of the device's own is what makes the setup's driver
    // calls and references visible to the tests.
    return std::make_unique<SetupData>(m_api->factory());
}

void TestSetupData::createsDriverObjects()
{
    {
        // The inner scope ends the setup's life before the last check, which expects its reference
        // to be given back.
        auto setup = makeSetup();
        // The editor writes through the undo history's pass-through to the driver's interface.
        QVERIFY(setup->memoryApi());
        // The cast is unchecked. It holds only as long as memoryApi() hands out the history
        // wrapper; returning another type there would make this line undefined behaviour.
        QCOMPARE(static_cast<HistoryMemoryApi *>(setup->memoryApi())->inner(), m_api);
        QVERIFY(setup->deviceApi());
        // Creation initializes the driver and does nothing else: no parameter is written and no
        // observer is registered.
        QCOMPARE(m_api->calls(), QStringList{"Initialize"});
        QCOMPARE(m_api->references(), 1);

        QCOMPARE(setup->version(), QStringLiteral("1.0.4"));
        const QByteArray id = SetupData::identificationBytes();
        // Six letters, a newline and five version characters make 12 bytes; the closing zero byte
        // is the 13th. The next line builds its copy from a C string, which stops at that zero, so
        // the byte at index 12 is checked separately.
        QCOMPARE(id.size(), 13);
        QCOMPARE(QByteArray(id.constData()), QByteArray("EDITOR\n1.0.4"));
        QCOMPARE(id.at(12), '\0');

        QCOMPARE(setup->samplingFrequency(), 0);
        QCOMPARE(setup->digitalLayout(), 0);
        QCOMPARE(setup->outputChannel(), 0);
        // Still 0 although 8 + 8 + 8 = 24 channels call for size 2: the size is worked out by
        // updateDigitalLayout, which has not run yet.
        QCOMPARE(setup->dispSize(), 0);
        QCOMPARE(setup->analogChannels(), 8);
        QCOMPARE(setup->digitalAChannels(), 8);
        QCOMPARE(setup->digitalBChannels(), 8);
        QVERIFY(!setup->blind());
        QVERIFY(!setup->inUseByOther());
        QCOMPARE(setup->fxInsPointBytes(), QByteArray(28, '\0'));
    }
    QCOMPARE(m_api->references(), 0);
}

void TestSetupData::missingDriverObjects_data()
{
    QTest::addColumn<int>("failure"); // 0 no factory, 1 factory gives nothing, 2 no IDeviceApi
    QTest::addColumn<bool>("hasMemoryApi");
    QTest::newRow("no factory") << 0 << false;
    QTest::newRow("component not created") << 1 << false;
    QTest::newRow("no device interface") << 2 << true;
}

void TestSetupData::missingDriverObjects()
{
    QFETCH(int, failure);
    QFETCH(bool, hasMemoryApi);
    // Has to be set before the setup is built, because the interfaces are requested during
    // construction.
    m_api->refuseDeviceApi = failure == 2;
    {
        std::unique_ptr<SetupData> setup;
        if (failure == 0)
            setup = std::make_unique<SetupData>(SetupData::DriverFactory());
        else if (failure == 1)
            setup = std::make_unique<SetupData>([] { return nullptr; });
        else
            setup = makeSetup();
        // In the third row the memory interface exists, yet the mute/solo and scene objects
        // checked below are still null, so having that interface alone is not enough for them.
        QCOMPARE(setup->memoryApi() != nullptr, hasMemoryApi);
        QCOMPARE(setup->deviceApi(), nullptr);
        QCOMPARE(setup->muteSolo(), nullptr);
        QCOMPARE(setup->sceneMemory(), nullptr);

        // Everything still answers, without a device.
        setup->updateDigitalLayout();
        // The mix is stored even though there is nothing to write it to, so the editor's own state
        // keeps working without a device.
        setup->setOutputChannel(2);
        QCOMPARE(setup->outputChannel(), 2);
        QVERIFY(!setup->isLinked(0));
    }
    // Also covers the third row, where creation got only half way: the reference to the memory
    // interface must still be released.
    QCOMPARE(m_api->references(), 0);
}

// The layout is the mode value, plus 4 at the double rates (fs 2 and 3): 88.2k with mode 1 gives
// 5. An ADAT port has 8 channels, or 4 at double rate, and an S/PDIF port has 2 at either. With
// the 8 analog channels, the totals here of 12, 14 and 16 or more give display sizes 0, 1 and 2.
void TestSetupData::digitalLayoutAndDisplaySize_data()
{
    QTest::addColumn<int>("fs");
    QTest::addColumn<int>("mode"); // id 77: bit 1 port A S/PDIF, bit 0 port B S/PDIF
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("dispSize");

    QTest::newRow("44.1k ADAT/ADAT") << 0 << 0 << 8 << 8 << 0 << 2;
    QTest::newRow("48k ADAT/S/PDIF") << 1 << 1 << 8 << 2 << 1 << 2;
    QTest::newRow("44.1k S/PDIF/ADAT") << 0 << 2 << 2 << 8 << 2 << 2;   // total 18
    QTest::newRow("44.1k S/PDIF/S/PDIF") << 0 << 3 << 2 << 2 << 3 << 0; // total 12
    QTest::newRow("96k ADAT/ADAT") << 3 << 0 << 4 << 4 << 4 << 2;       // total 16
    QTest::newRow("88.2k ADAT/S/PDIF") << 2 << 1 << 4 << 2 << 5 << 1;   // total 14
    QTest::newRow("96k S/PDIF/ADAT") << 3 << 2 << 2 << 4 << 6 << 1;
    QTest::newRow("88.2k S/PDIF/S/PDIF") << 2 << 3 << 2 << 2 << 7 << 0;
}

void TestSetupData::digitalLayoutAndDisplaySize()
{
    QFETCH(int, fs);
    QFETCH(int, mode);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, layout);
    QFETCH(int, dispSize);

    auto setup = makeSetup();
    QStringList *log = logSignals(setup.get());
    setup->setSamplingFrequency(fs);
    setup->setDigitalMode(mode, 1);
    QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kDigitalMode, 0), mode);
    // The channel count follows the rate and mode immediately, before updateDigitalLayout has run.
    // The layout number and display size checked further down change only in that call.
    QCOMPARE(setup->channelCount(), 8 + a + b);
    // Drops what the two setters announced, so the log then holds the signals of
    // updateDigitalLayout alone.
    log->clear();

    setup->updateDigitalLayout();
    QCOMPARE(setup->digitalAChannels(), a);
    QCOMPARE(setup->digitalBChannels(), b);
    QCOMPARE(setup->digitalLayout(), layout);
    QCOMPARE(setup->dispSize(), dispSize);

    QStringList expected;
    // A new setup starts with layout 0 and size 0, so a row that ends on either value expects no
    // signal for it. The first row expects only dispSizeChanged(2), the 12-channel rows at 44.1k
    // only the two layout signals. Layout signals come before the size.
    if (layout != 0)
        expected << "digitalLayoutChanged"
                 << "assignPrmCh";
    if (dispSize != 0)
        expected << QStringLiteral("dispSizeChanged(%1)").arg(dispSize);
    QCOMPARE(*log, expected);

    // Nothing changed: running it again announces nothing.
    log->clear();
    setup->updateDigitalLayout();
    QCOMPARE(*log, QStringList());
}

void TestSetupData::doubleRateMovesAdatLayout()
{
    auto setup = makeSetup();
    setup->setDigitalMode(0, 1);
    setup->setSamplingFrequency(1);
    setup->updateDigitalLayout();
    QCOMPARE(setup->digitalLayout(), 0);
    QCOMPARE(setup->dispSize(), 2); // total 24

    // The device moves from 48000 to 96000 Hz with both ports in ADAT mode.
    QStringList *log = logSignals(setup.get());
    setup->setSamplingFrequency(3);
    setup->updateDigitalLayout();
    // The total drops from 24 to 16 channels, but both mean size 2, so no dispSizeChanged is
    // expected. The log was attached after the first update and does not contain that one's
    // signals.
    QCOMPARE(*log,
             (QStringList{"samplingFrequencyChanged(3)", "digitalLayoutChanged", "assignPrmCh"}));
    QCOMPARE(setup->digitalLayout(), 4);
    QCOMPARE(setup->channelCount(), 16);
    QCOMPARE(setup->dispSize(), 2);
}

void TestSetupData::setupAndAboutViewsAlwaysLarge_data()
{
    QTest::addColumn<int>("viewType");
    QTest::newRow("setup") << 2;
    QTest::newRow("about") << 3;
}

void TestSetupData::setupAndAboutViewsAlwaysLarge()
{
    QFETCH(int, viewType);
    auto setup = makeSetup();
    setup->setDigitalMode(3, 1); // 12 channels: small in the mixer view
    setup->updateDigitalLayout();
    QCOMPARE(setup->dispSize(), 0);

    QStringList *log = logSignals(setup.get());
    setup->setViewType(viewType);
    // Run twice on purpose. In these views the size is announced on every update, even when it is
    // already 2, whereas the mixer view stays silent when nothing changed.
    setup->updateDigitalLayout();
    setup->updateDigitalLayout();
    QCOMPARE(*log,
             (QStringList{QStringLiteral("viewTypeChanged(%1)").arg(viewType), "dispSizeChanged(2)",
                          "dispSizeChanged(2)"}));
    QCOMPARE(setup->dispSize(), 2);

    // Back to the mixer: the channel total decides again.
    log->clear();
    // Changing the view does not resize by itself; the size returns to 0 only with the update that
    // follows.
    setup->setViewType(0);
    setup->updateDigitalLayout();
    QCOMPARE(*log, (QStringList{"viewTypeChanged(0)", "dispSizeChanged(0)"}));
}

void TestSetupData::outputChannel_data()
{
    QTest::addColumn<int>("mix");
    QTest::addColumn<bool>("accepted");
    // Mix 0 is within the range but already selected, so it is turned down like the numbers
    // outside 0 to 3.
    QTest::newRow("current mix") << 0 << false;
    QTest::newRow("mix 2") << 1 << true;
    QTest::newRow("mix 4") << 3 << true;
    QTest::newRow("4 is no mix") << 4 << false;
    QTest::newRow("5") << 5 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestSetupData::outputChannel()
{
    QFETCH(int, mix);
    QFETCH(bool, accepted);
    auto setup = makeSetup();
    QStringList *log = logSignals(setup.get());
    m_api->clearCalls();
    // Read beforehand so that the refused rows compare with whatever the device held, without
    // assuming 0. These reads go straight to the device and not through the recorder.
    const int master = deviceValue(m_device->memoryApi(), ParamId::kMasterSelectedMix, 0);
    const int daw = deviceValue(m_device->memoryApi(), ParamId::kDawSelectedMix, 0);

    setup->setOutputChannel(mix);
    if (accepted) {
        QCOMPARE(setup->outputChannel(), mix);
        // One selection makes two writes, id 71 before id 70, but only one signal. The list
        // comparison fixes that order.
        QCOMPARE(m_api->writes(),
                 (QStringList{QStringLiteral("Set 71/0=%1 opt0").arg(mix),
                              QStringLiteral("Set 70/0=%1 opt0").arg(mix)}));
        QCOMPARE(*log, QStringList{QStringLiteral("outputChannelChanged(%1)").arg(mix)});
        QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kMasterSelectedMix, 0), mix);
        QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kDawSelectedMix, 0), mix);
    } else {
        QCOMPARE(setup->outputChannel(), 0);
        QCOMPARE(m_api->writes(), QStringList());
        QCOMPARE(*log, QStringList());
        QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kMasterSelectedMix, 0), master);
        QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kDawSelectedMix, 0), daw);
    }
}

void TestSetupData::blindLock()
{
    auto setup = makeSetup();
    QStringList *log = logSignals(setup.get());
    setup->setBlind(true);
    QVERIFY(setup->blind());
    // While the lock is on, setBlind(false) neither changes the state nor emits. That is why four
    // setBlind calls leave only three entries in the log, and setBlindLock adds none.
    setup->setBlindLock(true);
    setup->setBlind(false);
    QVERIFY(setup->blind());
    setup->setBlindLock(false);
    setup->setBlind(false);
    QVERIFY(!setup->blind());
    setup->setBlind(false); // announced on every call, not only on change
    QCOMPARE(*log,
             (QStringList{"blindEnabled(true)", "blindEnabled(false)", "blindEnabled(false)"}));
}

void TestSetupData::changeOnlySetters()
{
    auto setup = makeSetup();
    QStringList *log = logSignals(setup.get());
    // 0 is the value a new setup already has, so this call is silent. The refused 7 and 4 further
    // down leave the previous values, 1 and 2, in place.
    setup->setViewType(0);
    setup->setViewType(1);
    setup->setViewType(1);
    setup->setViewType(7); // no such view
    setup->setSamplingFrequency(0);
    setup->setSamplingFrequency(2);
    setup->setSamplingFrequency(2);
    setup->setSamplingFrequency(4); // no such rate
    QCOMPARE(*log, (QStringList{"viewTypeChanged(1)", "samplingFrequencyChanged(2)"}));
    QCOMPARE(setup->viewType(), 1);
    QCOMPARE(setup->samplingFrequency(), 2);
}

void TestSetupData::mouseModesAlwaysEmit()
{
    auto setup = makeSetup();
    QStringList *log = logSignals(setup.get());
    // Unlike the setters in changeOnlySetters, these announce each call, even one that repeats the
    // value.
    setup->setKnobMouseControl(0);
    setup->setKnobMouseControl(1);
    setup->setSliderMouseControl(0);
    setup->setSliderMouseControl(0);
    QCOMPARE(*log,
             (QStringList{"knobMouseControlChanged(0)", "knobMouseControlChanged(1)",
                          "sliderMouseControlChanged(0)", "sliderMouseControlChanged(0)"}));
    QCOMPARE(setup->knobMouseControl(), 1);
}

void TestSetupData::fxArrays()
{
    auto setup = makeSetup();
    QStringList *log = logSignals(setup.get());
    // Set twice to show that a repeated value is announced again. Valid channels run from 0 to 27;
    // the calls with 28 and -1 are ignored without a signal, and reading entry 28 gives 0.
    setup->setFxInsPoint(5, 1);
    setup->setFxInsPoint(5, 1);
    setup->setChFxType(27, 1);
    setup->setFxInsPoint(28, 1); // no such input channel
    setup->setChFxType(-1, 1);
    QCOMPARE(
        *log,
        (QStringList{"fxInsPointChanged(5,1)", "fxInsPointChanged(5,1)", "chFxTypeChanged(27,1)"}));
    QCOMPARE(setup->fxInsPoint(5), 1);
    QCOMPARE(setup->chFxType(27), 1);
    QCOMPARE(setup->fxInsPoint(28), 0);

    QByteArray points(28, '\0');
    points[0] = 1;
    points[27] = 1;
    QByteArray types(28, '\0');
    types[3] = 1;

    log->clear();
    QVERIFY(setup->loadFxInsPoints(points, false));
    // Loading announces all 28 channels in index order, changed or not: entry 5 goes from 1 back
    // to 0, while entry 1 was 0 and stays 0, yet both are reported.
    QCOMPARE(log->size(), 28);
    QCOMPARE(log->first(), QStringLiteral("fxInsPointChanged(0,1)"));
    QCOMPARE(log->at(5), QStringLiteral("fxInsPointChanged(5,0)"));
    QCOMPARE(log->last(), QStringLiteral("fxInsPointChanged(27,1)"));
    QVERIFY(setup->loadChFxTypes(types, false));
    QCOMPARE(setup->fxInsPointBytes(), points);
    QCOMPARE(setup->chFxTypeBytes(), types);

    log->clear();
    // With true as the second argument the block's content does not matter: an empty one is
    // accepted, and the types block with entry 3 set still ends as all zeros. Each array again
    // announces its 28 channels, 56 in total.
    QVERIFY(setup->loadFxInsPoints(QByteArray(), true));
    QVERIFY(setup->loadChFxTypes(types, true));
    QCOMPARE(log->size(), 56);
    QCOMPARE(log->filter("chFxTypeChanged").size(), 28);
    QCOMPARE(setup->fxInsPointBytes(), QByteArray(28, '\0'));
    QCOMPARE(setup->chFxTypeBytes(), QByteArray(28, '\0'));
}

void TestSetupData::fxArraysRefuseShortBlocks()
{
    auto setup = makeSetup();
    // Set before the log is attached, so it leaves no entry. It serves as a marker: the 10-byte
    // block would turn entry 2 into 0 or another value only by being partly copied, and a refused
    // block must change nothing.
    setup->setFxInsPoint(2, 1);
    QStringList *log = logSignals(setup.get());
    QVERIFY(!setup->loadFxInsPoints(QByteArray(10, '\1'), false));
    QVERIFY(!setup->loadChFxTypes(QByteArray(), false));
    QCOMPARE(*log, QStringList());
    QCOMPARE(setup->fxInsPoint(2), 1);
}

void TestSetupData::digitalModeBits()
{
    auto setup = makeSetup();
    // Gives both ports a known start, and the write is then cleared from the record.
    setup->setDigitalMode(0, 1);
    m_api->clearCalls();

    // Each setter changes its own bit and keeps the other: 0 becomes 2 with A on, 3 with B on, and
    // 1 with A off again. The second argument shows up as the option of the recorded write.
    setup->setDigitalModeA(true, 1);
    QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kDigitalMode, 0), 2);
    QVERIFY(setup->digitalModeA());
    QVERIFY(!setup->digitalModeB());
    setup->setDigitalModeB(true, 1);
    QCOMPARE(setup->digitalMode(), 3);
    setup->setDigitalModeA(false, 0);
    QCOMPARE(setup->digitalMode(), 1);
    QVERIFY(!setup->digitalModeA());
    QVERIFY(setup->digitalModeB());
    QCOMPARE(m_api->writes(),
             (QStringList{"Set 77/0=2 opt1", "Set 77/0=3 opt1", "Set 77/0=1 opt0"}));
}

void TestSetupData::outputLevelKnobs()
{
    auto setup = makeSetup();
    // Written directly to the device, behind the setup's back, so the setter must start from the
    // device's current mask. From 9, setting bit 2 gives 13 and clearing bit 0 gives 12; bit 3
    // survives both.
    QVERIFY(kxdriver::succeeded(
        m_device->memoryApi()->SetParam(ParamId::kOutputLevelKnobs, 0, 0b1001, 1, 0, 1)));
    m_api->clearCalls();
    setup->setOutputLevelKnob(2, true, 1);
    QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kOutputLevelKnobs, 0), 0b1101);
    setup->setOutputLevelKnob(0, false, 1);
    QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kOutputLevelKnobs, 0), 0b1100);
    setup->setOutputLevelKnob(4, true, 1); // no such output pair
    setup->setOutputLevelKnob(-1, true, 1);
    QCOMPARE(m_api->writes(), (QStringList{"Set 78/0=13 opt1", "Set 78/0=12 opt1"}));
}

void TestSetupData::hpfAll()
{
    auto setup = makeSetup();
    m_api->clearCalls();
    setup->setHpfAll(3);
    QStringList expected;
    // One write per parameter channel, 0 to 23 in ascending order, each with option 0.
    for (int ch = 0; ch < 24; ++ch)
        expected << QStringLiteral("Set 4/%1=3 opt0").arg(ch);
    QCOMPARE(m_api->writes(), expected);
    QCOMPARE(deviceValue(m_device->memoryApi(), ParamId::kHpfFrequency, 23), 3);
}

void TestSetupData::linkOfEitherChannelOfPair()
{
    auto setup = makeSetup();
    // The link button of the ADAT B1/B2 pair writes the pair's even channel.
    QVERIFY(
        kxdriver::succeeded(m_device->memoryApi()->SetParam(ParamId::kStereoLink, 18, 1, 0, 0, 1)));
    // isLinked takes the setup's channel numbers, not parameter channels. Channel 16 maps to
    // parameter channel 18, as slotChannelFollowsLayout also shows, and 17 is the odd half of the
    // same pair, so both see the flag stored at 18.
    QVERIFY(setup->isLinked(16));
    QVERIFY(setup->isLinked(17));
    QVERIFY(!setup->isLinked(18));
    QVERIFY(!setup->isLinked(2)); // parameter channel 18's number, another pair
    // 28 and 30 lie past the last channel, 27, and get a plain false, as does -1.
    QVERIFY(!setup->isLinked(28));
    QVERIFY(!setup->isLinked(30));
    QVERIFY(!setup->isLinked(-1));
}

void TestSetupData::slotChannelFollowsLayout()
{
    auto setup = makeSetup();
    setup->setDigitalMode(2, 1); // port A S/PDIF
    // Slots are placed by the stored layout, so the update is needed after the mode change.
    setup->updateDigitalLayout();
    QCOMPARE(setup->digitalLayout(), 2);
    // Slots are counted without gaps: 0 to 7 analog, 8 and 9 the S/PDIF pair of port A, 10 to 17
    // the ADAT channels of port B. The first S/PDIF slot is channel 24 with parameter channel 16;
    // the first ADAT slot is channel 16 with parameter channel 18.
    QCOMPARE(setup->slotChannel(8), 24);
    QCOMPARE(SetupData::paramChannel(setup->slotChannel(8)), quint16(16));
    QCOMPARE(setup->slotChannel(10), 16);
    QCOMPARE(SetupData::paramChannel(setup->slotChannel(10)), quint16(18));
    // 8 + 2 + 8 channels fill slots 0 to 17, so 18 is the first one with no channel behind it.
    QCOMPARE(setup->slotChannel(18), -1);
    QCOMPARE(setup->slotChannel(24), -1);
}

// Needs only a QCoreApplication, so the tests run without a display. The test class is declared in
// a .cpp with Q_OBJECT, which is why the generated moc file is included after it.
QTEST_GUILESS_MAIN(TestSetupData)
#include "tst_setupdata.moc"

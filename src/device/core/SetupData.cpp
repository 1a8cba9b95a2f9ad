/*
 * Creates the driver interfaces, the history and the managers once, in the constructor, and
 * afterwards keeps the device-wide setup in plain members. Parameter reads and writes go through
 * memoryApi(), which prefers the history's recording pass-through to the bare driver interface.
 * Most setters store a value and announce it by a signal. The stored port channel counts, digital
 * layout and display size are derived values: they change only in updateDigitalLayout(), so a new
 * view type, sampling frequency or digital mode shows in them after that call.
 */
#include "device/SetupData.h"

#include "device/DriverLoader.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/MuteSolo.h"
#include "effects/EffectEditorHost.h"
#include "effects/EffectManager.h"
#include "effects/MasterEffectManager.h"
#include "history/EditHistory.h"
#include "history/HistoryGroup.h"
#include "history/HistoryMemoryApi.h"
#include "mixer/ChannelNames.h"
#include "mixer/ParamId.h"
#include "scenes/SceneMemory.h"

SetupData::SetupData(DriverFactory factory, QObject *parent)
    : QObject(parent), m_channelNames(std::make_unique<ChannelNames>())
{
    // May stop early at several points. The object stays usable, because readParam(), writeParam()
    // and copyMix() test memoryApi() for null.
    createDriverObjects(factory);
}

SetupData::DriverFactory SetupData::installedDriverFactory()
{
    return []() -> kxdriver::IDriverUnknown * {
        // The loader keeps the library loaded for the life of the process.
        kxdriver::DriverLoader loader;
        return loader.createMemoryApi();
    };
}

// The members' declared order gives the order of destruction.
SetupData::~SetupData() = default;

void SetupData::RecordingApiRelease::operator()(HistoryMemoryApi *api) const
{
    // The unique_ptr calls this only for a non-null pointer. It runs while the history and the
    // driver's interface still exist, since both are declared before m_recordingApi.
    api->detach();
}

kxdriver::IMemoryApi *SetupData::memoryApi() const
{
    // The bare interface answers only while there is no pass-through, for instance while the
    // EditHistory is being constructed.
    if (m_recordingApi)
        return m_recordingApi.get();
    return m_memoryApi.get();
}

void SetupData::createDriverObjects(const DriverFactory &factory)
{
    void *memory = nullptr;
    int32_t queried = kxdriver::kErrFail;
    {
        // The creator's reference goes as soon as the memory interface holds one.
        const auto component =
            DriverRef<kxdriver::IDriverUnknown>::adopt(factory ? factory() : nullptr);
        if (!component)
            return;
        queried = component->QueryInterface(kxdriver::kIidMemoryApi, &memory);
    }
    if (kxdriver::failed(queried) || !memory)
        return;
    // adopt() takes over the reference that QueryInterface handed out, so none is added here.
    m_memoryApi =
        DriverRef<kxdriver::IMemoryApi>::adopt(static_cast<kxdriver::IMemoryApi *>(memory));

    // The editor writes through the history's pass-through, which records each change.
    m_history = std::make_unique<EditHistory>(this, m_memoryApi.get());
    // Needs the history first: the pass-through is given raw pointers to both it and the driver's
    // interface.
    m_recordingApi.reset(HistoryMemoryApi::create(m_memoryApi.get(), m_history.get()));

    m_memoryApi->Initialize();

    void *device = nullptr;
    // Stopping here leaves memoryApi() and history() in place while deviceApi() and all managers
    // are null, so a caller must test a manager separately from the memory interface.
    if (kxdriver::failed(m_memoryApi->QueryInterface(kxdriver::kIidDeviceApi, &device)) || !device)
        return;
    m_deviceApi =
        DriverRef<kxdriver::IDeviceApi>::adopt(static_cast<kxdriver::IDeviceApi *>(device));

    // Filled directly rather than through the setters, so no change signals are emitted.
    m_fxInsPoint.fill(0);
    m_chFxType.fill(0);

    // The device-wide managers are created here, in this order, each given
    // this object: MuteSolo; EffectManager; MasterEffectManager; SceneMemory
    // (also given the MuteSolo), whose sceneRecall() is connected to
    // MuteSolo::slotSceneRecall().
    m_muteSolo = std::make_unique<MuteSolo>(this);
    m_effectManager = std::make_unique<EffectManager>(this);
    m_masterEffectManager = std::make_unique<MasterEffectManager>(this);
    m_sceneMemory = std::make_unique<SceneMemory>(this, m_muteSolo.get());
    // Qt ends the connection when either object is destroyed, so no disconnect is needed although
    // m_muteSolo, declared last of the managers, goes first.
    connect(m_sceneMemory.get(), &SceneMemory::sceneRecall, m_muteSolo.get(),
            &MuteSolo::slotSceneRecall);
}

void SetupData::setEffectEditorHost(std::unique_ptr<EffectEditorHost> host)
{
    // Destroys a host installed earlier; pointers obtained from effectEditorHost() before this
    // call are then invalid.
    m_effectEditorHost = std::move(host);
}

QByteArray SetupData::identificationBytes()
{
    const QByteArray text = QByteArray("EDITOR\n") + kVersion;
    // The explicit length makes the copy include the zero that QByteArray keeps behind its data: 7
    // bytes of "EDITOR\n", 5 of a version such as 1.0.4, and 1 make 13.
    return QByteArray(text.constData(), text.size() + 1); // with the zero terminator
}

int SetupData::displaySizeFor(int viewType, int channelTotal)
{
    // Tested first, so these views get 2 even with a total of 12 or 14. For other views the
    // initial counts 8 + 8 + 8 = 24 also end at 2.
    if (viewType == 2 || viewType == 3)
        return 2;
    if (channelTotal == 12)
        return 0;
    if (channelTotal == 14)
        return 1;
    return 2;
}

int SetupData::readParam(quint16 id, quint16 channel) const
{
    // Stays 0 without a driver, and the call's status is dropped, so callers cannot tell a missing
    // value from a real 0. copyMix() needs that difference and calls GetParam itself.
    int32_t value = 0;
    if (memoryApi())
        memoryApi()->GetParam(id, channel, &value, 0);
    return value;
}

void SetupData::writeParam(quint16 id, quint16 channel, int value, quint16 option)
{
    // Without a driver the write is dropped silently.
    if (memoryApi())
        memoryApi()->SetParam(id, channel, value, option, 0, 1);
}

void SetupData::setViewType(int type)
{
    // Refusing the current value keeps a slot that sets the same type again from starting an
    // endless round of signals.
    if (type < 0 || type > 3 || type == m_viewType)
        return;
    m_viewType = type;
    emit viewTypeChanged(type);
}

void SetupData::setSamplingFrequency(int index)
{
    if (index < 0 || index > 3 || index == m_samplingFrequency)
        return;
    // This is an index, not a rate in Hz. The stored port channel counts depend on it but stay as
    // they are until updateDigitalLayout().
    m_samplingFrequency = index;
    emit samplingFrequencyChanged(index);
}

void SetupData::setKnobMouseControl(int type)
{
    m_knobMouseControl = type;
    emit knobMouseControlChanged(type);
}

void SetupData::setSliderMouseControl(int type)
{
    m_sliderMouseControl = type;
    emit sliderMouseControlChanged(type);
}

void SetupData::setBlindLock(bool on)
{
    // Leaves m_blind alone: locking freezes the blind state as it is at that moment.
    m_blindLock = on;
}

void SetupData::setBlind(bool on)
{
    if (m_blindLock)
        return;
    // During this signal blind() still returns the old state, so directly connected slots must use
    // the argument.
    emit blindEnabled(on);
    m_blind = on;
}

void SetupData::setInUseByOther(bool on)
{
    m_inUseByOther = on;
}

void SetupData::setOutputChannel(int ch)
{
    // A mix beyond 3 would bind the input faders into the next block (16 + 4
    // is the reverb send).
    if (ch == m_outputChannel || !MixerParamMap::isValidMix(ch))
        return;
    // Stored before the writes and the signal, so code reached from either already reads the new
    // mix from outputChannel().
    m_outputChannel = ch;
    writeParam(ParamId::kMasterSelectedMix, 0, ch);
    writeParam(ParamId::kDawSelectedMix, 0, ch);
    emit outputChannelChanged(ch);
}

int SetupData::fxInsPoint(int channel) const
{
    // The check guards the array index; an invalid channel answers 0, the same as a reset entry.
    return MixerParamMap::isInput(channel) ? m_fxInsPoint[channel] : 0;
}

int SetupData::chFxType(int channel) const
{
    return MixerParamMap::isInput(channel) ? m_chFxType[channel] : 0;
}

void SetupData::setFxInsPoint(int channel, int value)
{
    if (!MixerParamMap::isInput(channel))
        return;
    m_fxInsPoint[channel] = value;
    emit fxInsPointChanged(channel, value);
}

void SetupData::setChFxType(int channel, int value)
{
    if (!MixerParamMap::isInput(channel))
        return;
    m_chFxType[channel] = value;
    emit chFxTypeChanged(channel, value);
}

bool SetupData::loadFxInsPoints(const QByteArray &block, bool reset)
{
    if (!reset && block.size() < kInputSlots)
        return false;
    // quint8 keeps a byte such as 0xFF at 255 where char is signed, instead of -1. With `reset`
    // the block is never read and may be empty; bytes after the 28th are ignored.
    for (int ch = 0; ch < kInputSlots; ++ch)
        setFxInsPoint(ch, reset ? 0 : quint8(block.at(ch)));
    return true;
}

bool SetupData::loadChFxTypes(const QByteArray &block, bool reset)
{
    if (!reset && block.size() < kInputSlots)
        return false;
    for (int ch = 0; ch < kInputSlots; ++ch)
        setChFxType(ch, reset ? 0 : quint8(block.at(ch)));
    return true;
}

QByteArray SetupData::fxInsPointBytes() const
{
    QByteArray bytes(kInputSlots, '\0');
    // Keeps the low 8 bits of each entry, so values 0..255 come back unchanged through
    // loadFxInsPoints().
    for (int ch = 0; ch < kInputSlots; ++ch)
        bytes[ch] = char(quint8(m_fxInsPoint[ch]));
    return bytes;
}

QByteArray SetupData::chFxTypeBytes() const
{
    QByteArray bytes(kInputSlots, '\0');
    for (int ch = 0; ch < kInputSlots; ++ch)
        bytes[ch] = char(quint8(m_chFxType[ch]));
    return bytes;
}

int SetupData::digitalMode() const
{
    return readParam(ParamId::kDigitalMode, 0);
}

void SetupData::setDigitalMode(int value, quint16 option)
{
    writeParam(ParamId::kDigitalMode, 0, value, option);
}

bool SetupData::digitalModeA() const
{
    return digitalMode() & (1 << ParamId::kDigitalModePortABit);
}

bool SetupData::digitalModeB() const
{
    return digitalMode() & (1 << ParamId::kDigitalModePortBBit);
}

void SetupData::setDigitalModeBit(int bit, bool on, quint16 option)
{
    // Reads the whole word first so that the other port's bit survives: with mode 1, switching bit
    // 1 on writes 1 | 2 = 3, and switching it off again writes 3 & ~2 = 1.
    int value = digitalMode();
    if (on)
        value |= 1 << bit;
    else
        value &= ~(1 << bit);
    setDigitalMode(value, option);
}

void SetupData::setDigitalModeA(bool on, quint16 option)
{
    setDigitalModeBit(ParamId::kDigitalModePortABit, on, option);
}

void SetupData::setDigitalModeB(bool on, quint16 option)
{
    setDigitalModeBit(ParamId::kDigitalModePortBBit, on, option);
}

void SetupData::setOutputLevelKnob(int pair, bool on, quint16 option)
{
    // Keeps the shift within the four knob bits. Pair 2 switched on in a word of 1 writes 1 | 4 =
    // 5.
    if (pair < 0 || pair > 3)
        return;
    int value = readParam(ParamId::kOutputLevelKnobs, 0);
    if (on)
        value |= 1 << pair;
    else
        value &= ~(1 << pair);
    writeParam(ParamId::kOutputLevelKnobs, 0, value, option);
}

void SetupData::setHpfAll(int value)
{
    // Counts parameter channels directly, without slotChannel(), so channels the current layout
    // does not show are set too.
    for (quint16 ch = 0; ch < MixerParamMap::kStripSlots; ++ch)
        writeParam(ParamId::kHpfFrequency, ch, value);
}

bool SetupData::isLinked(int index) const
{
    // The link lives on the pair's even channel, so either channel of a pair
    // answers for the pair.
    if (!MixerParamMap::isInput(index))
        return false;
    return readParam(ParamId::kStereoLink, MixerParamMap::linkParamChannel(index)) != 0;
}

int SetupData::channelCount() const
{
    // Read once, so both port counts come from the same mode word. The stored counts are neither
    // used nor updated.
    const int mode = digitalMode();
    const int a = MixerParamMap::portChannels(mode & (1 << ParamId::kDigitalModePortABit),
                                              m_samplingFrequency);
    const int b = MixerParamMap::portChannels(mode & (1 << ParamId::kDigitalModePortBBit),
                                              m_samplingFrequency);
    return m_analogChannels + a + b;
}

void SetupData::copyMix(int from, int to)
{
    if (!MixerParamMap::isValidMix(from) || !MixerParamMap::isValidMix(to) || from == to)
        return;
    // Inputs first by kind (on, solo, pan, fader), each followed by its DAW
    // counterpart, then the master's blocks.
    static constexpr quint16 kCopyOrder[] = {
        ParamId::kInputOnBase,      ParamId::kDawOnBase,     ParamId::kInputSoloBase,
        ParamId::kDawSoloBase,      ParamId::kInputPanBase,  ParamId::kDawPanBase,
        ParamId::kInputFaderBase,   ParamId::kDawFaderBase,  ParamId::kMasterOnBase,
        ParamId::kReverbReturnBase, ParamId::kMasterPanBase, ParamId::kMasterFaderBase,
    };
    // Uses memoryApi() without a null test, so it may be called only inside the check below.
    const auto copyAddress = [this, from, to](quint16 base, quint16 channel) {
        int32_t value = 0;
        // Writing the 0 of a failed read would mute or silence the target.
        if (kxdriver::failed(
                memoryApi()->GetParam(MixerParamMap::perMixId(base, from), channel, &value, 0)))
            return;
        memoryApi()->SetParam(MixerParamMap::perMixId(base, to), channel, value, 0, 0, 1);
    };
    // Lives to the end of the function, so the saved mutes are copied within its scope too. The
    // label counts from 1: mixes 0 and 2 give "Copy Mix 1 to Mix 3".
    const HistoryGroup step(history(), tr("Copy Mix %1 to Mix %2").arg(from + 1).arg(to + 1));
    if (memoryApi()) {
        for (const quint16 base : kCopyOrder) {
            const bool perInput = base == ParamId::kInputOnBase || base == ParamId::kInputSoloBase
                || base == ParamId::kInputPanBase || base == ParamId::kInputFaderBase;
            // The DAW and master blocks and the reverb return hold one value per mix, at channel
            // 0.
            if (!perInput) {
                copyAddress(base, 0);
                continue;
            }
            for (int slot = 0; slot < MixerParamMap::kStripSlots; ++slot) {
                const int channel = slotChannel(slot);
                // Slots without a channel answer -1 and are skipped, so inputs the layout hides
                // keep the target mix's old values.
                if (channel >= 0)
                    copyAddress(base, MixerParamMap::paramChannel(channel));
            }
        }
    }
    if (m_muteSolo)
        m_muteSolo->copySavedMutes(from, to);
}

int SetupData::slotChannel(int slot) const
{
    return MixerParamMap::slotChannel(m_digitalLayout, slot);
}

void SetupData::updateDigitalLayout()
{
    // Both counts are refreshed first, because the layout and the display size below are computed
    // from them.
    m_digitalAChannels = MixerParamMap::portChannels(digitalModeA(), m_samplingFrequency);
    m_digitalBChannels = MixerParamMap::portChannels(digitalModeB(), m_samplingFrequency);

    const int layout = MixerParamMap::digitalLayoutFor(m_samplingFrequency, m_digitalAChannels,
                                                       m_digitalBChannels);
    // A negative result keeps the previous layout. The new one is stored before the signals, so
    // slots calling slotChannel() get the new mapping.
    if (layout >= 0 && layout != m_digitalLayout) {
        m_digitalLayout = layout;
        emit digitalLayoutChanged();
        emit assignPrmCh();
    }

    // Emits on each call, even when the size was already 2, unlike the path below.
    if (m_viewType == 2 || m_viewType == 3) {
        m_dispSize = 2;
        emit dispSizeChanged(2);
        return;
    }
    const int size =
        displaySizeFor(m_viewType, m_analogChannels + m_digitalAChannels + m_digitalBChannels);
    if (size != m_dispSize) {
        m_dispSize = size;
        emit dispSizeChanged(size);
    }
}

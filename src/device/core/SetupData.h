#pragma once

#include "device/DriverRef.h"
#include "mixer/MixerParamMap.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace kxdriver {
class IDriverUnknown;
class IMemoryApi;
class IDeviceApi;
} // namespace kxdriver

class MuteSolo;
class EffectManager;
class MasterEffectManager;
class SceneMemory;
class ChannelNames;
class EffectEditorHost;
class EditHistory;
class HistoryMemoryApi;

// The one shared setup state: it holds the driver interfaces, owns the
// device-wide managers, and announces every change of the device-wide setup
// (view type, display size, sampling frequency, digital layout, output mix,
// mouse modes, blind state, per-channel effect insert point and type) by a
// signal. Lives on the user-interface thread.
class SetupData : public QObject
{
    Q_OBJECT

public:
    // Creates the driver component and answers one interface on it with one
    // reference, which SetupData takes over; null when it cannot be created.
    using DriverFactory = std::function<kxdriver::IDriverUnknown *()>;

    static constexpr int kInputSlots = 28;                 // per-channel effect entries
    static constexpr const char *kVersion = KX460_VERSION; // the project version

    // Creates the driver objects through `factory` (see DriverFactory). When
    // the component or either interface cannot be obtained, memoryApi() and/or
    // deviceApi() stay null and the managers are not created.
    explicit SetupData(DriverFactory factory, QObject *parent = nullptr);
    // The program's factory: the installed driver component, found and loaded
    // by kxdriver::DriverLoader.
    static DriverFactory installedDriverFactory();
    ~SetupData() override;

    // --- driver ---
    // The memory interface the editor writes through: the driver's own behind the history's
    // recording pass-through.
    kxdriver::IMemoryApi *memoryApi() const;
    kxdriver::IDeviceApi *deviceApi() const { return m_deviceApi.get(); }

    // --- managers (owned; null without a driver) ---
    MuteSolo *muteSolo() const { return m_muteSolo.get(); }
    EffectManager *effectManager() const { return m_effectManager.get(); }
    MasterEffectManager *masterEffectManager() const { return m_masterEffectManager.get(); }
    SceneMemory *sceneMemory() const { return m_sceneMemory.get(); }
    // The user's channel and mix names (owned; there with or without a driver).
    ChannelNames *channelNames() const { return m_channelNames.get(); }
    // The undo history of the user's changes (null without a driver).
    EditHistory *history() const { return m_history.get(); }
    // The widget side the effect assignments open their editors on (owned;
    // null until installed: then no editor window can be opened).
    void setEffectEditorHost(std::unique_ptr<EffectEditorHost> host);
    EffectEditorHost *effectEditorHost() const { return m_effectEditorHost.get(); }

    // --- state ---
    int knobMouseControl() const { return m_knobMouseControl; }
    int sliderMouseControl() const { return m_sliderMouseControl; }
    int samplingFrequency() const { return m_samplingFrequency; }
    int analogChannels() const { return m_analogChannels; }
    int digitalAChannels() const { return m_digitalAChannels; }
    int digitalBChannels() const { return m_digitalBChannels; }
    int dispSize() const { return m_dispSize; }
    int viewType() const { return m_viewType; }
    int outputChannel() const { return m_outputChannel; }
    int digitalLayout() const { return m_digitalLayout; }
    bool blindLock() const { return m_blindLock; }
    bool blind() const { return m_blind; }
    bool inUseByOther() const { return m_inUseByOther; }
    QString version() const { return QString::fromLatin1(kVersion); }
    // The bytes of the identification command 11: "EDITOR\n1.0.4" and its
    // zero terminator (13 bytes).
    static QByteArray identificationBytes();

    // Display size for a view type and channel total: 2 for the setup and
    // about views, else 12 -> 0, 14 -> 1, anything else -> 2.
    static int displaySizeFor(int viewType, int channelTotal);

    // --- setters ---
    // Store and emit on change; values outside 0..3 are refused.
    void setViewType(int type);
    void setSamplingFrequency(int index);
    // Store and emit always.
    void setKnobMouseControl(int type);
    void setSliderMouseControl(int type);
    void setBlindLock(bool on);
    // Ignored while blindLock(); otherwise emits blindEnabled(on), then stores.
    void setBlind(bool on);
    void setInUseByOther(bool on);
    // Accepts a mix 0..3 other than the current one: stores it, writes ids 71
    // and 70 (in this order), emits outputChannelChanged. Otherwise nothing.
    void setOutputChannel(int ch);

    // --- per-channel effect insert point and type (channel index 0..27) ---
    int fxInsPoint(int channel) const;
    int chFxType(int channel) const;
    // Store and emit always; a channel outside 0..27 is refused.
    void setFxInsPoint(int channel, int value);
    void setChFxType(int channel, int value);
    // Store each of the 28 bytes of `block` (0 for all when `reset`) and emit
    // for each. A block shorter than 28 bytes is refused unless `reset`.
    bool loadFxInsPoints(const QByteArray &block, bool reset);
    bool loadChFxTypes(const QByteArray &block, bool reset);
    // 28-byte copies for the scene memory.
    QByteArray fxInsPointBytes() const;
    QByteArray chFxTypeBytes() const;

    // --- device-wide setup parameters ---
    int digitalMode() const; // id 77
    void setDigitalMode(int value, quint16 option = 0);
    bool digitalModeA() const; // bit 1 of id 77: port A S/PDIF
    bool digitalModeB() const; // bit 0 of id 77: port B S/PDIF
    void setDigitalModeA(bool on, quint16 option = 0);
    void setDigitalModeB(bool on, quint16 option = 0);
    // Bit `pair` (0..3) of id 78; other pairs are refused.
    void setOutputLevelKnob(int pair, bool on, quint16 option = 0);
    // id 4 on channels 0..23.
    void setHpfAll(int value);

    // --- channels (current layout) ---
    // Stereo link of the pair that holds the input channel index; false for
    // DAW, master and invalid indexes.
    bool isLinked(int index) const;
    // 8 plus both port channel counts, from id 77 read afresh.
    int channelCount() const;

    // Copies output mix `from` into mix `to` (both 0..3 and different, else
    // nothing): the solo, on, pan and fader of every input the current layout
    // shows, the DAW's and the master's blocks and the reverb return, then the
    // saved mute states. An address whose read fails is left as it is.
    void copyMix(int from, int to);

    // Channel index at strip slot 0..23 under the current layout, or -1.
    int slotChannel(int slot) const;
    static quint16 paramChannel(int index) { return MixerParamMap::paramChannel(index); }
    static QString channelName(int index) { return MixerParamMap::channelName(index); }
    static bool isAnalog(int index) { return MixerParamMap::isAnalog(index); }
    static MixerParamMap::ChannelKind channelKind(int index)
    {
        return MixerParamMap::channelKind(index);
    }
    static int phantomGroup(int index) { return MixerParamMap::phantomGroup(index); }

    // Re-derives the port channel counts, the digital layout and the display
    // size from id 77, the sampling frequency and the view type.
    void updateDigitalLayout();

signals:
    void dispSizeChanged(int dispSize);
    void viewTypeChanged(int viewType);
    void samplingFrequencyChanged(int fs);
    void outputChannelChanged(int ch);
    void digitalLayoutChanged();
    void assignPrmCh();
    void knobMouseControlChanged(int type);
    void sliderMouseControlChanged(int type);
    void blindEnabled(bool enable);
    void fxInsPointChanged(int channel, int value);
    void chFxTypeChanged(int channel, int value);

private:
    void createDriverObjects(const DriverFactory &factory);
    int readParam(quint16 id, quint16 channel) const;
    void writeParam(quint16 id, quint16 channel, int value, quint16 option = 0);
    void setDigitalModeBit(int bit, bool on, quint16 option);

    int m_knobMouseControl = 0;
    int m_sliderMouseControl = 0;
    int m_samplingFrequency = 0;
    int m_analogChannels = MixerParamMap::kAnalogChannels;
    int m_digitalAChannels = 8;
    int m_digitalBChannels = 8;
    int m_dispSize = 0;
    int m_viewType = 0;
    int m_outputChannel = 0;
    int m_digitalLayout = 0;
    bool m_blindLock = false;
    // Destroyed in the reverse of this order: the managers (mute and solo
    // logic, effect assignment, master effect assignment, scene memory) go
    // first, then the history and its pass-through, then the two interfaces
    // they use, then the editor host.
    std::unique_ptr<EffectEditorHost> m_effectEditorHost;
    std::unique_ptr<ChannelNames> m_channelNames;
    DriverRef<kxdriver::IMemoryApi> m_memoryApi;
    DriverRef<kxdriver::IDeviceApi> m_deviceApi;
    std::unique_ptr<EditHistory> m_history;
    // Detached, not deleted, at the end: controls that outlive this object unbind through it.
    struct RecordingApiRelease {
        void operator()(HistoryMemoryApi *api) const;
    };
    std::unique_ptr<HistoryMemoryApi, RecordingApiRelease> m_recordingApi;
    std::unique_ptr<SceneMemory> m_sceneMemory;
    std::unique_ptr<MasterEffectManager> m_masterEffectManager;
    std::unique_ptr<EffectManager> m_effectManager;
    std::unique_ptr<MuteSolo> m_muteSolo;
    std::array<int, kInputSlots> m_fxInsPoint{};
    std::array<int, kInputSlots> m_chFxType{};
    bool m_blind = false;
    bool m_inUseByOther = false;
};

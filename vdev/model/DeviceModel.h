#pragma once

// The KX460's state and behaviour, as the virtual device holds it: parameter
// memory, effect-unit pool, snapshots, modified flag, device-side controls
// (plug, sampling rate, phantom power, test signals) and meter frames.
//
// Plain C++ without Qt. The daemon (kx460-vdev) serves one instance over its
// socket; the driver component links the same code for parameter metadata
// (ranges, defaults, texts); tests run it in process. Not thread-safe: the
// owner serialises calls.
//
// Results are the driver status codes of device/DriverTypes.h (negative =
// failure). Operations that change the state append one ParamChange per
// address whose value actually changed, in the order they changed. A refused
// operation changes nothing.
//
// Parameter map: the mixer ids on their channels, plus the effect parameters
// of device/EffectParamIds.h (channel-strip units: channel = unit index;
// reverb: channel 0).
//
// Client writes (set, setAllChannels, setAllMixes, assignEffect,
// releaseEffect, applySnapshot) fail with kErrNoDevice while the device is
// unplugged; reads and metadata always answer. Ids 5 and 6 (effect patches)
// change only through effect assignment and snapshots (a plain write gets
// kErrReadOnly), id 81 (phantom power) only through setPhantom, the
// compressor's gain reduction only through the meters.

#include "MeterEngine.h"
#include "ModelTypes.h"
#include "ParamMemory.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxvdev {

class DeviceModel
{
public:
    DeviceModel();

    // --- parameter metadata (independent of the state) ---
    static bool exists(uint16_t id, uint16_t channel);
    static int32_t range(uint16_t id, ParamRange *out);
    static int32_t defaultValue(uint16_t id, uint16_t channel, int32_t *out);
    // Texts are UTF-8. fromText accepts what toText gives, ignoring case and
    // white space, units optional ("-6", "-6.5dB", "c", "l3", "R 5", "inf"),
    // and answers the nearest value in range; kErrInvalidArg for text it
    // cannot read.
    static int32_t toText(uint16_t id, uint16_t channel, int32_t value, std::string *utf8);
    static int32_t fromText(uint16_t id, uint16_t channel, std::string_view utf8, int32_t *out);
    // Every address the device holds, in a fixed order (id, then channel).
    static const std::vector<ParamAddress> &allAddresses();
    // Device-side parameters: a client write is refused with kErrReadOnly.
    static bool isReadOnly(uint16_t id);

    // --- parameter memory ---
    int32_t get(uint16_t id, uint16_t channel, int32_t *value) const;
    // A client's write. Refuses unknown addresses, out-of-range values and
    // device-side parameters (phantom power, gain reduction, patches). The
    // option (1 for setup-page writes of ids 77, 78) does not change what the
    // device does.
    int32_t set(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                std::vector<ParamChange> *changes);
    // The same value on every channel the id exists on.
    int32_t setAllChannels(uint16_t id, int32_t value, std::vector<ParamChange> *changes);
    // The same value on the four ids of the per-mix block starting at baseId.
    int32_t setAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                        std::vector<ParamChange> *changes);

    // --- effect units ---
    // Type 0 only (other types: kErrNoResource). A newly handed-out unit
    // starts from its default parameters (reported); a channel that already
    // holds a unit keeps it and moves it to the new insert point.
    int32_t assignEffect(int32_t type, uint16_t channel, int32_t insertPosition,
                         std::vector<ParamChange> *changes);
    int32_t releaseEffect(int32_t type, uint16_t channel, std::vector<ParamChange> *changes);
    bool effectUnavailable(int32_t type, uint16_t channel) const;
    int effectUnitCount() const; // units of type 0 at the current sampling rate

    // --- snapshots (mixer state only; block layout in SnapshotCodec.h) ---
    std::vector<uint8_t> snapshot() const;
    // Applies a block that checks out; a corrupt or truncated block changes
    // nothing (kErrCorrupt). Patches naming units the current rate does not
    // run are released.
    int32_t applySnapshot(const uint8_t *block, size_t size, std::vector<ParamChange> *changes);

    // --- modified flag: set by every client write that changed a value ---
    bool isModified() const;
    void clearModified();

    // --- device side ---
    bool isPlugged() const;
    void setPlugged(bool plugged);
    int32_t sampleRate() const;
    // Refuses rates other than 44100, 48000, 88200, 96000. A rate that shrinks
    // the effect pool releases the units that no longer exist (reported).
    int32_t setSampleRate(int32_t hz, std::vector<ParamChange> *changes);
    int32_t setPhantom(int group, bool on, std::vector<ParamChange> *changes);
    // A value set at the device itself: phantom power (id 81) through its
    // switch, which knows only 0 and 1; every other id as set() does.
    int32_t setAtDevice(uint16_t id, uint16_t channel, int32_t value,
                        std::vector<ParamChange> *changes);
    // channel: parameter channel 0..27, or -1 for the DAW return.
    int32_t setSignal(int channel, TestSignal signal);
    TestSignal signal(int channel) const;
    bool attachFault() const;
    void setAttachFault(bool on);
    std::array<std::string, 3> firmwareVersions() const; // boot, main, sub

    // --- meters ---
    // Advances the signals, the mix and the peak holds by dtSeconds and fills
    // one frame (layout in MeterEngine.h). Deterministic for a given sequence
    // of calls. Updates the gain-reduction parameters; their changes collect
    // until takeDeviceChanges().
    void nextMeterFrame(double dtSeconds, MeterFrame *frame);
    // Changes the device made on its own since the last call (gain reduction
    // while metering), one entry per address with its latest value.
    std::vector<ParamChange> takeDeviceChanges();

    // --- whole state, for the daemon's --state file ---
    // Layout: BlockCodec envelope, magic "KXST", version 1; payload: u32
    // count, every address as (u16 id, u16 channel, i32 value), u32 rate,
    // u8 plugged, u8 attach fault, u8 modified, then 29 signals (inputs 0..27,
    // DAW) as u8 kind and i32 peak in 0.01 dB.
    std::vector<uint8_t> saveState() const;
    // Refuses data that does not check out and keeps the current state.
    bool loadState(const uint8_t *data, size_t size);

private:
    int32_t checkWrite(uint16_t id, uint16_t channel, int32_t value) const;
    // Marks the device modified when a client operation changed anything and
    // hands the changes to the caller.
    void commit(std::vector<ParamChange> &&local, std::vector<ParamChange> *changes);
    static int signalIndex(int channel);

    ParamMemory m_params;
    int32_t m_sampleRate = 48000;
    bool m_plugged = true;
    bool m_attachFault = false;
    bool m_modified = false;
    std::array<TestSignal, MeterEngine::kSources> m_signals{};
    MeterEngine m_meters;
    std::vector<ParamChange> m_deviceChanges;
};

} // namespace kxvdev

#pragma once

// The KX460's state and behaviour, as the virtual device holds it: parameter
// memory, effect-unit pool, snapshots, modified flag, device-side controls
// (plug, sampling rate, phantom power, test signals) and meter frames.
//
// Plain C++ without Qt. The daemon (kx460-vdev) serves one instance over its
// socket; the driver component links the same code for parameter metadata
// (ranges, defaults, texts); tests run it in process.
//
// Results are the driver status codes of device/DriverTypes.h (negative =
// failure). Operations that change the state append one ParamChange per
// address whose value actually changed, in the order they changed.

#include "device/DriverTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxvdev {

struct ParamAddress {
    uint16_t id = 0;
    uint16_t channel = 0;
    bool operator==(const ParamAddress &) const = default;
};

struct ParamChange {
    uint16_t id = 0;
    uint16_t channel = 0;
    int32_t value = 0;
};

struct ParamRange {
    int32_t min = 0;
    int32_t max = 0;
    bool flag = false; // set when the range is a list of choices rather than a level
};

enum class SignalKind { Off, Sine, Noise, Program };

struct TestSignal {
    SignalKind kind = SignalKind::Off;
    double peakDbfs = -12.0; // peak level of the signal
};

using MeterFrame = std::array<uint32_t, kxdriver::kMeterWords>;

class DeviceModel
{
public:
    DeviceModel();

    // --- parameter metadata (independent of the state) ---
    static bool exists(uint16_t id, uint16_t channel);
    static int32_t range(uint16_t id, ParamRange *out);
    static int32_t defaultValue(uint16_t id, uint16_t channel, int32_t *out);
    static int32_t toText(uint16_t id, uint16_t channel, int32_t value, std::string *utf8);
    static int32_t fromText(uint16_t id, uint16_t channel, std::string_view utf8, int32_t *out);
    // Every address the device holds, in a fixed order (id, then channel).
    static const std::vector<ParamAddress> &allAddresses();

    // --- parameter memory ---
    int32_t get(uint16_t id, uint16_t channel, int32_t *value) const;
    // A client's write. Refuses unknown addresses, out-of-range values and
    // device-side parameters (phantom power, gain reduction).
    int32_t set(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                std::vector<ParamChange> *changes);
    int32_t setAllChannels(uint16_t id, int32_t value, std::vector<ParamChange> *changes);
    int32_t setAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                        std::vector<ParamChange> *changes);

    // --- effect units ---
    int32_t assignEffect(int32_t type, uint16_t channel, int32_t insertPosition,
                         std::vector<ParamChange> *changes);
    int32_t releaseEffect(int32_t type, uint16_t channel, std::vector<ParamChange> *changes);
    bool effectUnavailable(int32_t type, uint16_t channel) const;
    int effectUnitCount() const; // units of type 0 at the current sampling rate

    // --- snapshots (mixer state only; see the .cpp for the block layout) ---
    std::vector<uint8_t> snapshot() const;
    // Applies a block that checks out; a corrupt or truncated block changes nothing.
    int32_t applySnapshot(const uint8_t *block, size_t size, std::vector<ParamChange> *changes);

    // --- modified flag ---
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
    // channel: parameter channel 0..27, or -1 for the DAW return.
    int32_t setSignal(int channel, TestSignal signal);
    TestSignal signal(int channel) const;
    bool attachFault() const;
    void setAttachFault(bool on);
    std::array<std::string, 3> firmwareVersions() const; // boot, main, sub

    // --- meters ---
    // Advances the signals, the mix and the peak holds by dtSeconds and fills
    // one frame. Deterministic for a given seed and sequence of calls.
    void nextMeterFrame(double dtSeconds, MeterFrame *frame);

    // --- whole state, for the daemon's --state file ---
    std::vector<uint8_t> saveState() const;
    bool loadState(const uint8_t *data, size_t size);
};

} // namespace kxvdev

#pragma once

// Plain value types of the device model's interface.

#include "device/DriverTypes.h"

#include <array>
#include <cstdint>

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
    bool operator==(const ParamChange &) const = default;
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
    bool operator==(const TestSignal &) const = default;
};

using MeterFrame = std::array<uint32_t, kxdriver::kMeterWords>;

} // namespace kxvdev

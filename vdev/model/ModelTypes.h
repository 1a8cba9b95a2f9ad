#pragma once

// Plain value types of the device model's interface.

#include "device/DriverTypes.h"
#include "params/ParamTypes.h"

#include <array>
#include <cstdint>

namespace kxvdev {

struct ParamChange {
    uint16_t id = 0;
    uint16_t channel = 0;
    int32_t value = 0;
    bool operator==(const ParamChange &) const = default;
};

enum class SignalKind { Off, Sine, Noise, Program };

struct TestSignal {
    SignalKind kind = SignalKind::Off;
    double peakDbfs = -12.0; // peak level of the signal
    bool operator==(const TestSignal &) const = default;
};

using MeterFrame = std::array<uint32_t, kxdriver::kMeterWords>;

} // namespace kxvdev

#pragma once

namespace kxvdev {

// How a parameter's value reads as text and what typed text means.
enum class ParamFormat {
    Switch,         // "OFF" / "ON"
    Fader,          // fader law, "-inf" .. "0.00" .. "+6.00"
    Pan,            // "L16" .. "C" .. "R16"
    MixIndex,       // "MIX 1" .. "MIX 4"
    HpfFrequency,   // "40Hz" .. "120Hz"
    Patch,          // "OFF", "FX 1" .. "FX 8"
    LineRouting,    // "Mix 1 L/R" .. "ADAT B In 7/8"
    DigitalRouting, // "Mix 1 L/R" .. "Analog In 7/8"
    DigitalMode,    // "A:ADAT B:ADAT" .. "A:S/PDIF B:S/PDIF"
    KnobEnables,    // "NONE" or "1/2,5/6"
    ReverbType,     // "HALL", "ROOM", "PLATE"
    ReverbTime,     // "0.3s" .. "16.0s"
    EffectGain,     // "-18.0dB" .. "+18.0dB"
    Frequency,      // "20Hz" .. "1.12kHz" .. "20kHz"
    Quality,        // "0.50" .. "16.00"
    Threshold,      // whole decibels, value + offset: "-20dB"
    Ratio,          // "1:1" .. "inf:1"
    AttackTime,     // "0.10ms" .. "100ms"
    ReleaseTime,    // "10.0ms" .. "2000ms"
    Makeup,         // "0.0dB" .. "+24.0dB"
    Percent,        // "0%" .. "100%"
    Milliseconds,   // "0ms" .. "200ms"
    Attenuator,     // "-inf", "-29.5dB" .. "0.0dB"
    GainReduction,  // "0.0dB" .. "-30.0dB"
};

} // namespace kxvdev

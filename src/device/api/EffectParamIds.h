#pragma once

// Function ids of the effect parameters the KX460 holds, beside the mixer ids.
//
// Channel-strip effect (type 0): one block per effect unit; the parameter
// channel is the 0-based unit index (0..7; patch value n of ids 5/6 is unit
// n - 1). Units 4..7 do not run at the double sampling rates, but their
// parameters stay in memory.
//
// Reverb: channel 0. Its type and time are the mixer ids 105 and 106.
//
// Values are integers; the device gives the display text of every value
// (ParamToText) and parses typed ones (TextToParam). The laws below say what a
// value means. "Frequency index" is the 1/6-octave preferred-number series
//   f(v) = 20 Hz .. 20 kHz, v = 0..60: 20, 22.4, 25, 28, 31.5, 35.5, 40, 45,
//   50, 56, 63, 71, 80, 90, 100 (v = 14), ... 1 kHz (v = 34), ... 10 kHz
//   (v = 54), ... 20 kHz (v = 60).
// "Gain" is (v - 36) / 2 dB, v = 0..72 (-18.0 .. +18.0 dB, default 0 dB).
//
// A unit that is newly assigned to a channel starts from the defaults below;
// moving a unit to the other insert point of the same channel keeps them.

#include <cstdint>

namespace kxdriver {

// --- channel-strip effect, channel = unit index 0..7 ---
inline constexpr uint16_t kChStripFirstId = 200;
inline constexpr uint16_t kChStripInputGain = 200; // gain law, default 36 (0 dB)
inline constexpr uint16_t kChStripEqOn = 201;      // 0 off, 1 on; default 1
inline constexpr uint16_t kChStripEqLowGain = 202; // gain law, default 36; low shelf
inline constexpr uint16_t kChStripEqLowFreq =
    203; // frequency index 0..40 (20 Hz..2 kHz), default 14 (100 Hz)
inline constexpr uint16_t kChStripEqLowQ =
    204; // Q = 0.5 * 2^(v/8), v = 0..40 (0.50..16.0), default 4 (0.71)
inline constexpr uint16_t kChStripEqMidGain = 205; // gain law, default 36; peaking
inline constexpr uint16_t kChStripEqMidFreq =
    206; // frequency index 14..54 (100 Hz..10 kHz), default 34 (1 kHz)
inline constexpr uint16_t kChStripEqMidQ = 207;     // Q law, default 4
inline constexpr uint16_t kChStripEqHighGain = 208; // gain law, default 36; high shelf
inline constexpr uint16_t kChStripEqHighFreq =
    209; // frequency index 34..60 (1 kHz..20 kHz), default 52 (8 kHz)
inline constexpr uint16_t kChStripEqHighQ = 210; // Q law, default 4
inline constexpr uint16_t kChStripCompOn = 211;  // 0 off, 1 on; default 1
inline constexpr uint16_t kChStripCompThreshold =
    212; // v - 60 dB, v = 0..60 (-60..0 dB), default 40 (-20 dB)
inline constexpr uint16_t kChStripCompRatio =
    213; // choices 0..9: 1:1, 1.5:1, 2:1, 3:1, 4:1, 6:1, 8:1, 10:1, 20:1, inf:1; default 3
inline constexpr uint16_t kChStripCompAttack =
    214; // 0.1 ms * 1000^(v/40), v = 0..40 (0.1..100 ms), default 27 (about 11 ms)
inline constexpr uint16_t kChStripCompRelease =
    215; // 10 ms * 200^(v/40), v = 0..40 (10..2000 ms), default 23 (about 210 ms)
inline constexpr uint16_t kChStripCompMakeup = 216; // v / 2 dB, v = 0..48 (0..+24 dB), default 0
inline constexpr uint16_t kChStripGateOn = 217;     // 0 off, 1 on; default 0
inline constexpr uint16_t kChStripGateThreshold =
    218; // v - 80 dB, v = 0..80 (-80..0 dB), default 20 (-60 dB)
inline constexpr uint16_t kChStripBlend =
    219; // processed share of the output, 0..100 %, default 100
inline constexpr uint16_t kChStripOutputGain = 220; // gain law, default 36
// Read-only, reported by the device while it meters: the compressor's current
// gain reduction in 0.1 dB steps, 0..300 (0.0 .. -30.0 dB). A client write is
// refused (kErrReadOnly); snapshots leave it out.
inline constexpr uint16_t kChStripGainReduction = 221;
inline constexpr uint16_t kChStripLastId = 221;
inline constexpr uint16_t kChStripUnits = 8;

// --- reverb, channel 0 ---
inline constexpr uint16_t kReverbFirstId = 300;
inline constexpr uint16_t kReverbPreDelay = 300; // 0..200 ms, default 20
inline constexpr uint16_t kReverbDamping = 301;  // high-frequency damping 0..100 %, default 50
inline constexpr uint16_t kReverbLowCut =
    302; // frequency index 0..34 (20 Hz..1 kHz), default 12 (80 Hz)
inline constexpr uint16_t kReverbHighCut =
    303; // frequency index 34..60 (1 kHz..20 kHz), default 52 (8 kHz)
inline constexpr uint16_t kReverbDiffusion = 304; // 0..100 %, default 70
inline constexpr uint16_t kReverbEarlyLevel =
    305; // early reflections: 0 = -inf, else (v - 60) / 2 dB, v = 0..60; default 48 (-6 dB)
inline constexpr uint16_t kReverbRoomSize = 306; // 0..100 %, default 50
inline constexpr uint16_t kReverbWidth = 307;    // stereo width 0..100 %, default 100
inline constexpr uint16_t kReverbLastId = 307;

} // namespace kxdriver

#pragma once

// The physical meaning of parameter values: fader law, reverb time table,
// frequency series and the effect laws. Shared by the texts and by the mix.

#include <cstdint>

namespace kxvdev {

class ValueLaws
{
public:
    static constexpr double kSilentDb = -1000.0; // stands for -inf in level arithmetic

    // Mixer fader law 0..127: 0 = -inf, 103 = 0 dB, 127 = +6 dB, strictly
    // increasing. Steps: 0.25 dB above 0 dB, 0.5 dB down to -20 dB, 1 dB down
    // to -50 dB, 1.25 dB below (1 = -90 dB).
    static double faderDb(int32_t value);
    // Linear amplitude factor of a fader value (0 for -inf).
    static double faderGain(int32_t value);

    // Reverb time 0..69 in seconds: 0.3 .. 5.0 s in 0.1 s steps (0..47), then
    // 5.5 .. 16.0 s in 0.5 s steps (48..69).
    static double reverbSeconds(int32_t value);

    // The 1/6-octave preferred-number series 0..60, 20 Hz .. 20 kHz.
    static double frequencyHz(int32_t index);
    static constexpr int32_t kFrequencySteps = 61;

    static double quality(int32_t value);      // 0.5 * 2^(v/8)
    static double attackMs(int32_t value);     // 0.1 ms * 1000^(v/40)
    static double releaseMs(int32_t value);    // 10 ms * 200^(v/40)
    static double gainDb(int32_t value);       // (v - 36) / 2
    static double attenuatorDb(int32_t value); // 0 = -inf, else (v - 60) / 2
    static double ratio(int32_t index);        // 0 = infinite ratio is index 9

    static double dbToGain(double db);
    static double gainToDb(double gain);
};

} // namespace kxvdev

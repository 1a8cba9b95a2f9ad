/*
 * Mixes the input channels and the DAW return down to one stereo pair for the master section,
 * working in linear amplitudes scaled by the values in ParamMemory. One pass over the inputs
 * gathers both the dry sum and the reverb sends. The reverb return joins the sum before the master
 * fader and balance act on it, and no state is kept between calls.
 */
#include "MixEngine.h"

#include "ValueLaws.h"

#include <cmath>

namespace kxvdev {

namespace {
constexpr double kReverbReturnShare = 0.3; // level of the reverb's tail against its input
}

StereoAmplitude MixEngine::panned(double amplitude, int32_t pan)
{
    constexpr double kQuarterPi = 0.78539816339744830962;
    // Maps -16..16 onto 0..pi/2, where cos and sin keep the total power constant: -16 is left
    // only, 0 gives about 0.707 on each side.
    const double angle = (pan + 16) / 32.0 * 2.0 * kQuarterPi;
    return {amplitude * std::cos(angle), amplitude * std::sin(angle)};
}

StereoAmplitude MixEngine::balanced(StereoAmplitude in, int32_t pan)
{
    // Only the side turned away from is lowered, and centre leaves both at full: pan 8 gives left
    // 0.5, right 1.
    const double left = pan > 0 ? (16 - pan) / 16.0 : 1.0;
    const double right = pan < 0 ? (16 + pan) / 16.0 : 1.0;
    return {in.left * left, in.right * right};
}

StereoAmplitude MixEngine::master(const ParamMemory &memory,
                                  const std::array<double, kInputs> &inputs, double daw)
{
    // Mix numbers run 0..3 and are added to a block's base id, so k = 2 reads the input fader from
    // id 18.
    const uint16_t k = static_cast<uint16_t>(memory.value(71, 0));
    const uint16_t reverbMix = static_cast<uint16_t>(memory.value(72, 0));
    StereoAmplitude sum;
    double reverbIn = 0.0;
    for (uint16_t ch = 0; ch < kInputs; ++ch) {
        if (inputs[ch] <= 0.0 || !memory.value(1, ch))
            continue;
        if (memory.value(11 + k, ch)) {
            const StereoAmplitude p =
                panned(inputs[ch] * ValueLaws::faderGain(memory.value(16 + k, ch)),
                       memory.value(21 + k, ch));
            sum.left += p.left;
            sum.right += p.right;
        }
        // Sends feed the reverb from the reverb mix, after that mix's fader.
        if (memory.value(11 + reverbMix, ch))
            reverbIn += inputs[ch] * ValueLaws::faderGain(memory.value(16 + reverbMix, ch))
                * ValueLaws::faderGain(memory.value(20, ch));
    }
    if (daw > 0.0 && memory.value(29 + k, 0)) {
        const double g = daw * ValueLaws::faderGain(memory.value(33 + k, 0));
        const StereoAmplitude d = balanced({g, g}, memory.value(37 + k, 0));
        sum.left += d.left;
        sum.right += d.right;
    }
    const double reverb =
        reverbIn * kReverbReturnShare * ValueLaws::faderGain(memory.value(121 + k, 0));
    sum.left += reverb * std::sqrt(0.5);
    sum.right += reverb * std::sqrt(0.5);

    if (!memory.value(44 + k, 0))
        return {};
    const double master = ValueLaws::faderGain(memory.value(48 + k, 0));
    return balanced({sum.left * master, sum.right * master}, memory.value(52 + k, 0));
}

} // namespace kxvdev

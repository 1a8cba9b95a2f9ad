#pragma once

// The master section's mix (the mix selected by id 71): every input's share
// and the DAW return through their fader law, constant-power pan and on
// switch, plus the reverb return, summed as amplitudes, then the master
// fader, balance and on switch. Solo is not applied here: the editor works
// it through the on switches.

#include "ParamMemory.h"

#include <array>

namespace kxvdev {

struct StereoAmplitude {
    double left = 0.0;
    double right = 0.0;
};

class MixEngine
{
public:
    static constexpr int kInputs = 28;
    // inputs: each input channel's amplitude after its channel-strip unit.
    static StereoAmplitude master(const ParamMemory &memory,
                                  const std::array<double, kInputs> &inputs, double daw);

private:
    static StereoAmplitude panned(double amplitude, int32_t pan);
    static StereoAmplitude balanced(StereoAmplitude in, int32_t pan);
};

} // namespace kxvdev

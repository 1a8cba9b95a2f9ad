#pragma once

#include "ModelTypes.h"
#include "Rng.h"

namespace kxvdev {

// The peak level (dBFS) a test signal reaches within one meter frame.
// Sine: its peak, constant. Noise: a random peak up to 6 dB under its peak.
// Program: a music-like envelope (beats at 120 per minute over slow
// phrases), never above its peak; each source has its own phase.
class SignalGenerator
{
public:
    static double framePeakDb(const TestSignal &signal, int source, double timeSeconds, Rng &rng);
};

} // namespace kxvdev

/*
 * Computes a frame's peak from the signal's settings, the time and, for Noise and Program, one
 * draw from the caller's generator. No state is kept here, so frames repeat only when the draws
 * come in the same order.
 */
#include "SignalGenerator.h"

#include "ValueLaws.h"

#include <cmath>

namespace kxvdev {

double SignalGenerator::framePeakDb(const TestSignal &signal, int source, double timeSeconds,
                                    Rng &rng)
{
    switch (signal.kind) {
    case SignalKind::Off:
        return ValueLaws::kSilentDb;
    case SignalKind::Sine:
        return signal.peakDbfs;
    case SignalKind::Noise: {
        const double u = rng.uniform();
        return signal.peakDbfs - 6.0 * u * u;
    }
    case SignalKind::Program: {
        constexpr double kPi = 3.14159265358979323846;
        constexpr double kBeat = 0.5;
        const double t = timeSeconds + source * 0.731;
        const double sinceBeat = std::fmod(t, kBeat);
        const double beat = std::exp(-sinceBeat / 0.12);
        const double s = std::sin(kPi * t / 7.0);
        const double phrase = 0.55 + 0.45 * s * s;
        const double jitter = 0.85 + 0.15 * rng.uniform();
        // For t of 0 or more no factor exceeds 1. At t = 0 with jitter 1 the product is 0.55,
        // about 5.2 dB under the peak.
        const double factor = phrase * (0.25 + 0.75 * beat) * jitter;
        return signal.peakDbfs + ValueLaws::gainToDb(factor);
    }
    }
    return ValueLaws::kSilentDb;
}

} // namespace kxvdev

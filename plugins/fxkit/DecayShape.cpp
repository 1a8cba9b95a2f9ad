#include "DecayShape.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSilent = -1000;
// The early window: 10 ms in the smallest room to 90 ms in the largest (a
// hall); a room's walls are nearer, a plate's "room" is the plate.
double earlyWindow(double roomSize, DecayShape::Character character)
{
    const double scale[] = {1.0, 0.5, 0.15};
    return (0.010 + 0.080 * std::clamp(roomSize, 0.0, 1.0)) * scale[character];
}
} // namespace

double DecayShape::tailStart() const
{
    return std::max(preDelayMs, 0.0) / 1000.0 + earlyWindow(roomSize, character) * 0.6;
}

double DecayShape::highTimeSeconds() const
{
    // A plate keeps its highs longer than air does.
    const double damped = character == Plate ? 0.45 : 0.75;
    return timeSeconds * (1.0 - damped * std::clamp(damping, 0.0, 1.0));
}

double DecayShape::tailDb(double t, bool high) const
{
    const double start = tailStart();
    if (t < start)
        return kSilent;
    const double rt = std::max(high ? highTimeSeconds() : timeSeconds, 0.01);
    // The tail starts a little below the direct level and falls linearly in dB
    // (exponentially in amplitude): -60 dB after the reverb time.
    const double startDb = -3.0;
    return startDb - 60.0 * (t - start) / rt;
}

std::vector<DecayShape::Reflection> DecayShape::earlyReflections() const
{
    std::vector<Reflection> taps;
    if (earlyLevelDb <= kSilent / 2)
        return taps;
    const double start = std::max(preDelayMs, 0.0) / 1000.0;
    const double window = earlyWindow(roomSize, character);
    // A plate's onset is dense and low: many small taps, no distinct echoes.
    const int count =
        (4 + int(std::lround(12 * std::clamp(diffusion, 0.0, 1.0)))) * (character == Plate ? 2 : 1);
    const double below = character == Plate ? 6.0 : 0.0;
    for (int i = 0; i < count; ++i) {
        // Spacing grows along the window (later reflections travel further);
        // the level falls 12 dB across it, with a fixed alternating pattern so
        // that the picture does not flicker between redraws.
        const double x = double(i + 1) / count;
        // A room's reflections come evenly; a hall's spread out further along.
        const double time = start + window * (character == Room ? x : x * x);
        const double level = earlyLevelDb - below - 12.0 * x - ((i % 3) == 1 ? 3.0 : 0.0);
        taps.push_back({time, level});
    }
    return taps;
}

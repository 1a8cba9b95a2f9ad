#pragma once

#include <vector>

// The reverb's impulse response as the panel draws it: silence for the
// pre-delay, early reflections over a window that grows with the room, then
// a diffuse tail that falls 60 dB in the reverb time. Damping makes the high
// frequencies die sooner; diffusion thickens the early pattern. The
// reverb's character shapes the start: a hall spreads its reflections over
// the room's window, a room packs them close, a plate has almost no distinct
// reflections and a tail that starts at once and stays brighter.
class DecayShape
{
public:
    enum Character { Hall = 0, Room = 1, Plate = 2 };
    Character character = Hall;
    double timeSeconds = 2.0; // 60 dB decay of the low band
    double preDelayMs = 20;
    double earlyLevelDb = -6; // -1000 for none
    double roomSize = 0.5;    // 0..1
    double diffusion = 0.7;   // 0..1
    double damping = 0.5;     // 0..1

    // Start of the diffuse tail after the impulse, in seconds.
    double tailStart() const;
    // Decay time of the high band: shorter with damping.
    double highTimeSeconds() const;
    // The tail's level in dB at time t (seconds after the impulse), for the
    // low band, or the high band when `high`. -1000 before the tail starts.
    double tailDb(double t, bool high = false) const;

    struct Reflection {
        double time; // seconds after the impulse
        double levelDb;
    };
    std::vector<Reflection> earlyReflections() const;
};

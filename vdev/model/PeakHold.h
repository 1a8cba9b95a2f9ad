#pragma once

namespace kxvdev {

// Peak ballistics of one meter: a new peak holds for 1.5 s, then falls at
// 20 dB/s until it meets the level again.
class PeakHold
{
public:
    static constexpr double kHoldSeconds = 1.5;
    static constexpr double kFallDbPerSecond = 20.0;

    double update(double levelDb, double dtSeconds);
    double peakDb() const { return m_peakDb; }

private:
    double m_peakDb = -1000.0;
    double m_holdLeft = 0.0;
};

} // namespace kxvdev

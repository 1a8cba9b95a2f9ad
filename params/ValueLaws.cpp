#include "ValueLaws.h"

#include <array>
#include <cmath>
#include <limits>

namespace kxvdev {

double ValueLaws::faderDb(int32_t value)
{
    if (value <= 0)
        return kSilentDb;
    if (value >= 103)
        return (value - 103) * 0.25;
    if (value >= 63)
        return (value - 103) * 0.5;
    if (value >= 33)
        return -20.0 + (value - 63) * 1.0;
    return -50.0 + (value - 33) * 1.25;
}

double ValueLaws::faderGain(int32_t value)
{
    return value <= 0 ? 0.0 : dbToGain(faderDb(value));
}

double ValueLaws::reverbSeconds(int32_t value)
{
    if (value < 48)
        return 0.3 + value * 0.1;
    return 5.5 + (value - 48) * 0.5;
}

double ValueLaws::frequencyHz(int32_t index)
{
    static constexpr std::array<double, 20> kMantissa = {1.00, 1.12, 1.25, 1.40, 1.60, 1.80, 2.00,
                                                         2.24, 2.50, 2.80, 3.15, 3.55, 4.00, 4.50,
                                                         5.00, 5.60, 6.30, 7.10, 8.00, 9.00};
    const int32_t k = index + 6; // 20 Hz is mantissa 2.00 of the decade 10 Hz
    double decade = 10.0;
    for (int32_t d = 0; d < k / 20; ++d)
        decade *= 10.0;
    return kMantissa[static_cast<size_t>(k % 20)] * decade;
}

double ValueLaws::quality(int32_t value)
{
    return 0.5 * std::pow(2.0, value / 8.0);
}

double ValueLaws::attackMs(int32_t value)
{
    return 0.1 * std::pow(1000.0, value / 40.0);
}

double ValueLaws::releaseMs(int32_t value)
{
    return 10.0 * std::pow(200.0, value / 40.0);
}

double ValueLaws::gainDb(int32_t value)
{
    return (value - 36) / 2.0;
}

double ValueLaws::attenuatorDb(int32_t value)
{
    return value <= 0 ? kSilentDb : (value - 60) / 2.0;
}

double ValueLaws::ratio(int32_t index)
{
    static constexpr std::array<double, 10> kRatios = {1.0, 1.5, 2.0,  3.0,  4.0,
                                                       6.0, 8.0, 10.0, 20.0, 0.0};
    if (index < 0 || index >= static_cast<int32_t>(kRatios.size()))
        return 1.0;
    const double r = kRatios[static_cast<size_t>(index)];
    return r == 0.0 ? std::numeric_limits<double>::infinity() : r;
}

double ValueLaws::dbToGain(double db)
{
    return db <= kSilentDb ? 0.0 : std::pow(10.0, db / 20.0);
}

double ValueLaws::gainToDb(double gain)
{
    return gain <= 0.0 ? kSilentDb : 20.0 * std::log10(gain);
}

} // namespace kxvdev

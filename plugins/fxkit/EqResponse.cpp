/*
 * Computes the EQ's gain at a frequency by designing a second-order filter for each band and
 * evaluating it on the unit circle. Coefficients are worked out anew on each call, so changed band
 * values need no refresh.
 */
#include "EqResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// The coefficients are not divided by a0; magnitudeDb uses the full denominator, so the common
// factor cancels.
struct Biquad {
    double b0, b1, b2, a0, a1, a2;

    double magnitudeDb(double hz, double sampleRate) const
    {
        const double w = 2 * M_PI * hz / sampleRate;
        const std::complex<double> z1 = std::polar(1.0, -w);
        const std::complex<double> z2 = z1 * z1;
        const std::complex<double> h = (b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2);
        // The lower limit stops the logarithm at -180 dB where the response is zero.
        return 20 * std::log10(std::max(std::abs(h), 1e-9));
    }
};

Biquad design(EqResponse::Shape shape, const EqResponse::Band &band, double sampleRate)
{
    // A is the square root of the linear gain: +12 dB gives about 2, and the peak's centre reaches
    // A * A, about 4.
    const double A = std::pow(10.0, band.gainDb / 40.0);
    // Keep the corner below Nyquist, where the section stays stable.
    const double f0 = std::clamp(band.frequencyHz, 1.0, sampleRate * 0.49);
    const double w0 = 2 * M_PI * f0 / sampleRate;
    const double cw = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * std::max(band.q, 0.05));
    const double sa = 2 * std::sqrt(A) * alpha;
    switch (shape) {
    case EqResponse::LowShelf:
        return {A * ((A + 1) - (A - 1) * cw + sa), 2 * A * ((A - 1) - (A + 1) * cw),
                A * ((A + 1) - (A - 1) * cw - sa), (A + 1) + (A - 1) * cw + sa,
                -2 * ((A - 1) + (A + 1) * cw),     (A + 1) + (A - 1) * cw - sa};
    case EqResponse::HighShelf:
        return {A * ((A + 1) + (A - 1) * cw + sa), -2 * A * ((A - 1) + (A + 1) * cw),
                A * ((A + 1) + (A - 1) * cw - sa), (A + 1) - (A - 1) * cw + sa,
                2 * ((A - 1) - (A + 1) * cw),      (A + 1) - (A - 1) * cw - sa};
    case EqResponse::Peak:
    default:
        return {1 + alpha * A, -2 * cw, 1 - alpha * A, 1 + alpha / A, -2 * cw, 1 - alpha / A};
    }
}

} // namespace

double EqResponse::bandDb(Shape shape, const Band &band, double hz, double sampleRate)
{
    if (band.gainDb == 0)
        return 0;
    return design(shape, band, sampleRate).magnitudeDb(hz, sampleRate);
}

double EqResponse::magnitudeDb(double hz) const
{
    if (!on)
        return 0;
    // Bands in series multiply their gains, so their dB values add.
    return bandDb(LowShelf, low, hz, sampleRate) + bandDb(Peak, mid, hz, sampleRate)
        + bandDb(HighShelf, high, hz, sampleRate);
}

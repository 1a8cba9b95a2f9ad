/*
 * Computes one channel's output level from its input level, working in decibels through input
 * gain, compressor, gate, blend and output gain. The gain reduction carries over between calls, so
 * calls must follow in time order.
 */
#include "ChannelStripDsp.h"

#include "ValueLaws.h"
#include "device/EffectParamIds.h"

#include <cmath>

namespace kxvdev {

using namespace kxdriver;

double ChannelStripDsp::process(double inputAmplitude, const ParamMemory &memory, uint16_t unit,
                                double dtSeconds)
{
    auto param = [&](uint16_t id) { return memory.value(id, unit); };
    // Silence has no decibel value, so it returns early and drops the reduction at once, without
    // the release time.
    if (inputAmplitude <= 0.0) {
        m_reductionDb = 0.0;
        return 0.0;
    }
    const double inDb =
        ValueLaws::gainToDb(inputAmplitude) + ValueLaws::gainDb(param(kChStripInputGain));

    double target = 0.0;
    if (param(kChStripCompOn)) {
        const double threshold = param(kChStripCompThreshold) - 60.0;
        const double ratio = ValueLaws::ratio(param(kChStripCompRatio));
        if (inDb > threshold)
            target = (inDb - threshold) * (1.0 - 1.0 / ratio);
    }
    if (dtSeconds > 0.0) {
        const double ms = target > m_reductionDb ? ValueLaws::attackMs(param(kChStripCompAttack))
                                                 : ValueLaws::releaseMs(param(kChStripCompRelease));
        // Exponential approach: a step as long as the time constant covers about 63% of the gap.
        const double alpha = 1.0 - std::exp(-dtSeconds * 1000.0 / ms);
        m_reductionDb += (target - m_reductionDb) * alpha;
    }

    const bool gated = param(kChStripGateOn) && inDb < param(kChStripGateThreshold) - 80.0;
    const double wet =
        gated ? 0.0 : ValueLaws::dbToGain(inDb - m_reductionDb + param(kChStripCompMakeup) / 2.0);
    const double dry = ValueLaws::dbToGain(inDb);
    const double blend = param(kChStripBlend) / 100.0;
    return (blend * wet + (1.0 - blend) * dry)
        * ValueLaws::dbToGain(ValueLaws::gainDb(param(kChStripOutputGain)));
}

int32_t ChannelStripDsp::reductionValue() const
{
    // In tenths of a decibel, limited to 0..300: 7.5 dB gives 75.
    const long tenths = std::lround(m_reductionDb * 10.0);
    return static_cast<int32_t>(tenths < 0 ? 0 : tenths > 300 ? 300 : tenths);
}

} // namespace kxvdev

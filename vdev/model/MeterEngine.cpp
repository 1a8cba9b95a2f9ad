/*
 * Turns the test signals into one frame of level and peak words. Each input is metered before its
 * effect unit; the unit then shapes the amplitude that goes into the master mix. Time, random
 * state, peak holds and unit states carry over between frames, so a frame depends on the calls
 * before it.
 */
#include "MeterEngine.h"

#include "EffectPool.h"
#include "SignalGenerator.h"
#include "ValueLaws.h"
#include "device/EffectParamIds.h"

#include <algorithm>
#include <cmath>

namespace kxvdev {

using namespace kxdriver;

uint32_t MeterEngine::levelWord(double dbfs)
{
    if (dbfs <= -80.0)
        return 0;
    const bool clipping = dbfs >= 0.0;
    const double shown = std::min(dbfs, 0.0);
    // -40 dBFS gives 8192 - 4096 = 4096; 0 dBFS gives 8192, or 40960 with the clipping bit.
    const auto word = static_cast<uint32_t>(std::lround(8192.0 + 102.4 * shown));
    return clipping ? word + 32768u : word;
}

void MeterEngine::put(int slot, double levelDb, double dtSeconds, MeterFrame *frame)
{
    // A converter cannot go above full scale: anything above reads as 0 dBFS, clipping.
    const double level = std::min(levelDb, 0.0);
    const double peak = m_holds[static_cast<size_t>(slot)].update(level, dtSeconds);
    (*frame)[2 * static_cast<size_t>(slot)] = levelWord(level);
    (*frame)[2 * static_cast<size_t>(slot) + 1] = levelWord(peak);
}

void MeterEngine::next(double dtSeconds, int unitCount, ParamMemory &memory,
                       const std::array<TestSignal, kSources> &sources, MeterFrame *frame,
                       std::vector<ParamChange> *deviceChanges)
{
    // A NaN or infinite step would stay in m_time for good, so it counts as no time passing.
    if (dtSeconds < 0.0 || !std::isfinite(dtSeconds))
        dtSeconds = 0.0;
    m_time += dtSeconds;
    frame->fill(0);

    std::array<double, MixEngine::kInputs> shares{};
    std::array<bool, 8> unitBusy{};
    // The sources share m_rng, so their order here is part of what makes frames repeatable.
    for (int p = 0; p < MixEngine::kInputs; ++p) {
        const double db =
            SignalGenerator::framePeakDb(sources[static_cast<size_t>(p)], p, m_time, m_rng);
        put(p, db, dtSeconds, frame);
        double amplitude = ValueLaws::dbToGain(std::min(db, 0.0));
        const int32_t patch = EffectPool::patchOf(memory, static_cast<uint16_t>(p));
        // Patch 3 means unit index 2; a patch beyond unitCount leaves the input unprocessed.
        // unitCount must not exceed the eight entries of m_units.
        if (patch > 0 && patch <= unitCount) {
            const auto unit = static_cast<uint16_t>(patch - 1);
            amplitude = m_units[unit].process(amplitude, memory, unit, dtSeconds);
            unitBusy[unit] = true;
        }
        shares[static_cast<size_t>(p)] = amplitude;
    }
    // Runs after all inputs, when it is known which units had no signal to process this frame.
    for (size_t unit = 0; unit < m_units.size(); ++unit) {
        if (!unitBusy[unit])
            m_units[unit].idle();
        memory.store(kChStripGainReduction, unit, m_units[unit].reductionValue(), deviceChanges);
    }

    const double dawDb =
        SignalGenerator::framePeakDb(sources[kDawSource], kDawSource, m_time, m_rng);
    put(kDawSlot, dawDb, dtSeconds, frame);
    put(kDawSlot + 1, dawDb, dtSeconds, frame);

    const StereoAmplitude master =
        MixEngine::master(memory, shares, ValueLaws::dbToGain(std::min(dawDb, 0.0)));
    put(kMasterSlot, ValueLaws::gainToDb(master.left), dtSeconds, frame);
    put(kMasterSlot + 1, ValueLaws::gainToDb(master.right), dtSeconds, frame);
}

} // namespace kxvdev

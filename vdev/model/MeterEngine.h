#pragma once

// Meter frames. Layout (64 words, a level and a peak word per slot):
//   words 2p, 2p+1   input on parameter channel p (0..27)
//   words 56/57, 58/59  DAW return left, right
//   words 60/61, 62/63  master left, right
// A level word is round(8192 + 102.4 * dBFS) above -80 dBFS, 0 below, with
// 32768 added at or above 0 dBFS (clipping). Peak words hold and fall
// (PeakHold). Inputs meter their own signal; the master meters the mix.

#include "ChannelStripDsp.h"
#include "MixEngine.h"
#include "ModelTypes.h"
#include "ParamMemory.h"
#include "PeakHold.h"
#include "Rng.h"

#include <array>
#include <vector>

namespace kxvdev {

class MeterEngine
{
public:
    static constexpr int kSources = 29; // inputs 0..27, DAW 28
    static constexpr int kDawSource = 28;
    static constexpr int kSlots = 32;
    static constexpr int kDawSlot = 28;    // left; right is 29
    static constexpr int kMasterSlot = 30; // left; right is 31

    static uint32_t levelWord(double dbfs);

    // Advances by dtSeconds and fills a frame. Writes the channel-strip gain
    // reduction (device-side parameter) into `memory`, appending a change for
    // each value that moved.
    void next(double dtSeconds, int unitCount, ParamMemory &memory,
              const std::array<TestSignal, kSources> &sources, MeterFrame *frame,
              std::vector<ParamChange> *deviceChanges);

private:
    void put(int slot, double levelDb, double dtSeconds, MeterFrame *frame);

    double m_time = 0.0;
    Rng m_rng;
    std::array<PeakHold, kSlots> m_holds{};
    std::array<ChannelStripDsp, 8> m_units{};
};

} // namespace kxvdev

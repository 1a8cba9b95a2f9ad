#pragma once

#include "device/IMeterObserver.h"
#include "device/UncountedObserver.h"

#include <cstdint>

class MeterReceiver;

// Picks one meter's level and peak words out of each meter frame and posts
// them as a MeterEvent to the meter. Runs on the driver's thread; it only
// posts, and only when the words differ from the ones it posted last (a
// silent device costs the user-interface thread nothing). A new observer
// posts the first frame it sees.
class MeterObserver final : public UncountedObserver<kxdriver::IMeterObserver>
{
public:
    explicit MeterObserver(MeterReceiver *receiver) : m_receiver(receiver) {}
    MeterObserver(const MeterObserver &) = delete;
    MeterObserver &operator=(const MeterObserver &) = delete;

    // Nothing for a meter index of 32 or more. A frame too short to hold the
    // meter's two words is refused; without a receiver the report fails.
    int32_t Notify(const uint32_t *values, int32_t count) override;

private:
    MeterReceiver *const m_receiver;
    // The words of the last event posted; touched on the driver's thread only.
    bool m_posted = false;
    uint32_t m_level = 0;
    uint32_t m_peak = 0;
};

#pragma once

#include "device/IMeterObserver.h"
#include "device/UncountedObserver.h"

class MeterReceiver;

// Picks one meter's level and peak words out of each meter frame and posts
// them as a MeterEvent to the meter. Runs on the driver's thread; it only posts.
class MeterObserver final : public UncountedObserver<kxdriver::IMeterObserver>
{
public:
    explicit MeterObserver(MeterReceiver *meter);
    ~MeterObserver() = default;

    // Nothing for a meter index of 32 or more. A frame too short to hold the
    // meter's two words is refused.
    int32_t Notify(const uint32_t *values, int32_t count) override;

private:
    MeterReceiver *m_meter;
};

#pragma once

#include "device/IMeterObserver.h"
#include "device/ReportObserver.h"

class MeterReceiver;

// Picks one meter's level and peak words out of each meter frame and posts
// them as a MeterEvent to the meter. Runs on the driver's thread; it only posts.
class MeterObserver final
    : public ReportObserver<MeterObserver, kxdriver::IMeterObserver, MeterReceiver>
{
public:
    using ReportObserver::ReportObserver;

    // Nothing for a meter index of 32 or more. A frame too short to hold the
    // meter's two words is refused.
    static int32_t report(MeterReceiver &meter, const uint32_t *values, int32_t count);
};

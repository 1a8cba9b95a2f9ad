#pragma once

#include "device/IMemObserver.h"
#include "device/ReportObserver.h"

class ParamBinding;

// Turns the driver's report of a bound parameter into a ParamChangeEvent posted
// by its binding. Runs on the driver's thread; it only posts.
class MemObserver final : public ReportObserver<MemObserver, kxdriver::IMemObserver, ParamBinding>
{
public:
    using ReportObserver::ReportObserver;

    // Posts (value, text); id and channel are not examined.
    static int32_t report(ParamBinding &binding, uint16_t id, uint16_t channel, int32_t value,
                          const char16_t *text);
};

#pragma once

#include "device/IMemObserver.h"
#include "device/ReportObserver.h"

class AbstractController;

// Turns the driver's report of a bound parameter into a ParamChangeEvent posted
// to its control. Runs on the driver's thread; it only posts.
class MemObserver final
    : public ReportObserver<MemObserver, kxdriver::IMemObserver, AbstractController>
{
public:
    using ReportObserver::ReportObserver;

    // Posts (value, text) to the control; id and channel are not examined.
    static int32_t report(AbstractController &control, uint16_t id, uint16_t channel, int32_t value,
                          const char16_t *text);
};

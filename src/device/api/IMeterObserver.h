#pragma once

#include "device/DriverTypes.h"

namespace kxdriver {

// Implemented by the program. Called by the driver on its own thread with every
// meter frame: kMeterWords words, a level and a peak word per device channel
// (layout: word 2k and 2k+1 for meter slot k; see MeterFrameLayout in the
// virtual device). A level word is round(8192 + 102.4 * dBFS) above -80 dBFS,
// 0 below, with 32768 added on clipping.
class IMeterObserver : public IDriverUnknown
{
public:
    virtual int32_t Notify(const uint32_t *values, int32_t count) = 0;

protected:
    ~IMeterObserver() = default;
};

} // namespace kxdriver

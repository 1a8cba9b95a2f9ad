#pragma once

#include "device/DriverTypes.h"

namespace kxdriver {

// Implemented by the program. Called by the driver on its own thread for device
// status reports; see StatusKind. `data` is valid only during the call.
class IStatusObserver : public IDriverUnknown
{
public:
    virtual int32_t Notify(int32_t kind, const void *data, int32_t value) = 0;

protected:
    ~IStatusObserver() = default;
};

} // namespace kxdriver

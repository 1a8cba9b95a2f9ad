#pragma once

#include "device/DriverTypes.h"

namespace kxdriver {

// Implemented by the program. Called by the driver on its own thread for every
// change of an advised parameter address. `text` (the display text, may be null)
// belongs to the caller and is valid only during the call.
class IMemObserver : public IDriverUnknown
{
public:
    virtual int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) = 0;

protected:
    ~IMemObserver() = default;
};

} // namespace kxdriver

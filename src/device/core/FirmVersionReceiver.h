#pragma once

#include <cstdint>

// What FirmVersionObserver hands the firmware version report to (the about
// view). Called on the driver's thread: an implementation keeps the texts
// under a mutex that its user-interface side also takes, and posts itself an
// event (CustomEventTypes::kFirmwareTextsUpdated) rather than touching widgets.
class FirmVersionReceiver
{
public:
    // texts: three UTF-16 texts (boot, main, sub), each may be null; texts
    // itself may be null. Valid only during the call.
    virtual void reportFirmwareVersions(int kind, const char16_t *const *texts, int value) = 0;

protected:
    ~FirmVersionReceiver() = default;
};

#pragma once

#include "device/IMemObserver.h"
#include "device/UncountedObserver.h"

class AbstractController;

// Turns the driver's report of a bound parameter into a ParamChangeEvent posted
// to its control. Runs on the driver's thread; it only posts.
class MemObserver final : public UncountedObserver<kxdriver::IMemObserver>
{
public:
    explicit MemObserver(AbstractController *control);
    ~MemObserver() = default;

    // Posts (value, text) to the control; id and channel are not examined.
    // Fails when the observer has no control.
    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) override;

private:
    AbstractController *m_control;
};

#pragma once

#include "device/AbstractController.h"
#include "device/DriverRef.h"
#include "device/IMemoryApi.h"

// The interface a control is bound to, held for one operation: one reference
// is taken from AbstractController::interface() and given back at the end.
class BoundInterface
{
public:
    explicit BoundInterface(const AbstractController *control)
        : m_api(DriverRef<kxdriver::IMemoryApi>::adopt(control ? control->interface() : nullptr))
    {}

    kxdriver::IMemoryApi *get() const { return m_api.get(); }
    kxdriver::IMemoryApi *operator->() const { return m_api.get(); }
    explicit operator bool() const { return bool(m_api); }

private:
    DriverRef<kxdriver::IMemoryApi> m_api;
};

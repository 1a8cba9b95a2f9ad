#pragma once

#include "device/AbstractController.h"
#include "device/IMemoryApi.h"

// The interface a control is bound to, held for one operation: one reference
// is taken from AbstractController::interface() and given back at the end.
class BoundInterface
{
public:
    explicit BoundInterface(const AbstractController *control)
        : m_api(control ? control->interface() : nullptr)
    {
    }
    ~BoundInterface()
    {
        if (m_api)
            m_api->Release();
    }
    BoundInterface(const BoundInterface &) = delete;
    BoundInterface &operator=(const BoundInterface &) = delete;

    kxdriver::IMemoryApi *get() const { return m_api; }
    kxdriver::IMemoryApi *operator->() const { return m_api; }
    explicit operator bool() const { return m_api != nullptr; }

private:
    kxdriver::IMemoryApi *m_api;
};

#pragma once

#include "device/DriverTypes.h"

// The unknown-slots of an observer the program implements: the driver cannot
// query other interfaces from it, and reference counts mean nothing because
// the program creates and deletes its observers itself (after unadvising).
template <class Interface>
class UncountedObserver : public Interface
{
public:
    int32_t QueryInterface(const kxdriver::Guid &, void **out) override
    {
        if (out)
            *out = nullptr;
        return kxdriver::kErrNoInterface;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

protected:
    ~UncountedObserver() = default;
};

// The three functions the component exports; everything else stays hidden.

#include "device/DriverExports.h"
#include "MixerComponent.h"

#include <cstdlib>

#define KX460_EXPORT extern "C" __attribute__((visibility("default")))

KX460_EXPORT int32_t kx460_create_instance(const kxdriver::Guid *clsid, const kxdriver::Guid *iid,
                                           void **out)
{
    if (!out)
        return kxdriver::kErrInvalidArg;
    *out = nullptr;
    if (!clsid || !iid)
        return kxdriver::kErrInvalidArg;
    if (*clsid != kxdriver::kClsidMixerComponent)
        return kxdriver::kErrNoInterface;
    auto *component = new (std::nothrow) kxdriver::MixerComponent;
    if (!component)
        return kxdriver::kErrFail;
    const int32_t status = component->QueryInterface(*iid, out);
    component->Release(); // the creator's own reference; `out` holds one if the query worked
    return status;
}

KX460_EXPORT void *kx460_task_alloc(size_t size)
{
    return std::malloc(size ? size : 1);
}

KX460_EXPORT void kx460_task_free(void *block)
{
    std::free(block);
}

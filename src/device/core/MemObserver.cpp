/*
 * Hands value and text to the binding's post() and returns kOk in every case.
 */
#include "device/MemObserver.h"

#include "device/ParamBinding.h"

int32_t MemObserver::report(ParamBinding &binding, uint16_t, uint16_t, int32_t value,
                            const char16_t *text)
{
    binding.post(value, text);
    return kxdriver::kOk;
}

/*
 * Hands a driver report's value and text to the control's postChange() and answers kOk.
 */
#include "device/MemObserver.h"

#include "device/AbstractController.h"

int32_t MemObserver::report(AbstractController &control, uint16_t, uint16_t, int32_t value,
                            const char16_t *text)
{
    control.postChange(value, text);
    return kxdriver::kOk;
}

/*
 * Passes a report's value and text on to the control through postChange, leaving the handling to
 * the control.
 */
#include "device/MemObserver.h"

#include "device/AbstractController.h"

MemObserver::MemObserver(AbstractController *control) : m_control(control) {}

int32_t MemObserver::Notify(uint16_t, uint16_t, int32_t value, const char16_t *text)
{
    if (!m_control)
        return kxdriver::kErrFail;
    m_control->postChange(value, text);
    return kxdriver::kOk;
}

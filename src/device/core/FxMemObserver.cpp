#include "device/FxMemObserver.h"

#include "device/FxEvent.h"

#include <QCoreApplication>

FxMemObserver::FxMemObserver(QObject *window) : m_window(window) {}

int32_t FxMemObserver::Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *)
{
    if (!m_window)
        return kxdriver::kErrFail;
    QCoreApplication::postEvent(m_window, new FxEvent(id, channel, value));
    return kxdriver::kOk;
}

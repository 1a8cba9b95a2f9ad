/*
 * Copies the report into a heap event; postEvent() may be called from any thread and takes
 * ownership of the event.
 */
#include "device/FxMemObserver.h"

#include "device/FxEvent.h"

#include <QCoreApplication>

int32_t FxMemObserver::report(QObject &window, uint16_t id, uint16_t channel, int32_t value,
                              const char16_t *)
{
    QCoreApplication::postEvent(&window, new FxEvent(id, channel, value));
    return kxdriver::kOk;
}

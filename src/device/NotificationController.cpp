/*
 * An invisible control that re-emits changes of one bound parameter as Qt signals; without a
 * memory interface it neither connects nor binds.
 */
#include "device/NotificationController.h"

#include "device/ParamChangeEvent.h"

#include <cstring>

NotificationController::NotificationController(kxdriver::IMemoryApi *memoryApi, QWidget *receiver,
                                               quint16 id, quint16 channel, const char *slot,
                                               Qt::ConnectionType type)
    : AbstractController(receiver)
{
    hide();
    if (!memoryApi)
        return;
    if (receiver && slot) {
        // The slot's signature text picks the signal, so the receiver is connected to only one of
        // the two emitted per change.
        if (std::strstr(slot, "UINT32"))
            connect(this, SIGNAL(notification(UINT32)), receiver, slot, type);
        else
            connect(this, SIGNAL(notification()), receiver, slot, type);
    }
    // Bound last, so the connection already exists when reports start.
    bindParameter(id, channel, memoryApi);
}

void NotificationController::onParameterChanged(ParamChangeEvent *event)
{
    emit notification(UINT32(event->value()));
    emit notification();
}

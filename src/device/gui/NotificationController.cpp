/*
 * Re-emits one parameter's changes as Qt signals, hidden from view.
 */
#include "device/NotificationController.h"

#include "device/ParamChangeEvent.h"

#include <QMetaType>

#include <cstring>

NotificationController::NotificationController(kxdriver::IMemoryApi *memoryApi, QWidget *receiver,
                                               quint16 id, quint16 channel, const char *slot,
                                               Qt::ConnectionType type)
    : AbstractController(receiver)
{
    hide();
    if (!memoryApi)
        return;
    // Queued connections copy the argument by its type name.
    static const int kUint32Type = qRegisterMetaType<UINT32>("UINT32");
    Q_UNUSED(kUint32Type);
    if (receiver && slot) {
        // SLOT(rateChanged(UINT32)) contains the type name and gets the value; SLOT(refresh())
        // gets the signal without one.
        if (std::strstr(slot, "UINT32"))
            connect(this, SIGNAL(notification(UINT32)), receiver, slot, type);
        else
            connect(this, SIGNAL(notification()), receiver, slot, type);
    }
    // Bound last, so the first report already finds the slot connected.
    bindParameter(id, channel, memoryApi);
}

void NotificationController::onParameterChanged(ParamChangeEvent *event)
{
    // Both signals go out for each change; the constructor connected at most one to the slot.
    emit notification(UINT32(event->value()));
    emit notification();
}

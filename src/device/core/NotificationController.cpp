#include "device/NotificationController.h"

// Every report of the binding goes out as both signals, the value first.
void NotificationController::relayReports()
{
    connect(this, &ParamBinding::changed, this, [this](int value) {
        emit notification(UINT32(value));
        emit notification();
    });
}

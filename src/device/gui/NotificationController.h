#pragma once

#include "device/AbstractController.h"
#include "device/NotificationTypes.h"

// An invisible control that re-emits the reports of one parameter as Qt
// signals, for objects that follow a parameter without showing it (link
// state, digital mode, effect patches).
class NotificationController : public AbstractController
{
    Q_OBJECT

public:
    // A hidden child of `receiver`. With a null interface nothing is connected
    // or bound and it never emits. Otherwise `slot` (a SLOT(...) string) is
    // connected to notification(UINT32) when it contains "UINT32", else to
    // notification(), and the control is bound to (id, channel).
    NotificationController(kxdriver::IMemoryApi *memoryApi, QWidget *receiver, quint16 id,
                           quint16 channel, const char *slot,
                           Qt::ConnectionType type = Qt::AutoConnection);

signals:
    void notification(UINT32 value);
    void notification();

protected:
    void onParameterChanged(ParamChangeEvent *event) override;
};

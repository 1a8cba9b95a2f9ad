#pragma once

#include "device/NotificationTypes.h"
#include "device/ParamBinding.h"

// An invisible binding that re-emits the reports of one parameter as Qt
// signals, for objects that follow a parameter without showing it (link
// state, digital mode, effect patches). It has no widget of its own.
class NotificationController : public ParamBinding
{
    Q_OBJECT

public:
    // A child of `receiver`. With a null interface nothing is connected or
    // bound and it never emits. Otherwise `slot` is connected, a slot taking
    // the value to notification(UINT32) and one without arguments to
    // notification(), and the binding is made to (id, channel).
    template <class Receiver, class SlotOwner>
    NotificationController(kxdriver::IMemoryApi *memoryApi, Receiver *receiver, quint16 id,
                           quint16 channel, void (SlotOwner::*slot)(UINT32),
                           Qt::ConnectionType type = Qt::AutoConnection)
        : ParamBinding(nullptr, receiver)
    {
        start(memoryApi, id, channel, qOverload<UINT32>(&NotificationController::notification),
              receiver, slot, type);
    }
    template <class Receiver, class SlotOwner>
    NotificationController(kxdriver::IMemoryApi *memoryApi, Receiver *receiver, quint16 id,
                           quint16 channel, void (SlotOwner::*slot)(),
                           Qt::ConnectionType type = Qt::AutoConnection)
        : ParamBinding(nullptr, receiver)
    {
        start(memoryApi, id, channel, qOverload<>(&NotificationController::notification), receiver,
              slot, type);
    }

signals:
    void notification(UINT32 value);
    void notification();

private:
    template <class Signal, class Receiver, class Slot>
    void start(kxdriver::IMemoryApi *memoryApi, quint16 id, quint16 channel, Signal signal,
               Receiver *receiver, Slot slot, Qt::ConnectionType type)
    {
        if (!memoryApi)
            return;
        if (receiver)
            connect(this, signal, receiver, slot, type);
        relayReports();
        bind(id, channel, memoryApi);
    }
    void relayReports();
};

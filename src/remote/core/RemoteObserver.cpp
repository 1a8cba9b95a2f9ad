/*
 * Turns each driver report into an event posted to the receiver, copying the text because the
 * event is handled after the call returns; without a receiver it reports failure.
 */
#include "remote/RemoteObserver.h"

#include "remote/RemoteChangeEvent.h"

#include <QCoreApplication>

RemoteObserver::RemoteObserver(QObject *receiver) : m_receiver(receiver) {}

int32_t RemoteObserver::Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text)
{
    if (!m_receiver)
        return kxdriver::kErrFail;
    QCoreApplication::postEvent(
        m_receiver,
        new RemoteChangeEvent(id, channel, value, text ? QString::fromUtf16(text) : QString()));
    return kxdriver::kOk;
}

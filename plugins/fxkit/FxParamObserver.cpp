/*
 * Carries parameter reports from the thread that calls Notify() to the receiver's thread, as
 * events of one registered type.
 */
#include "FxParamObserver.h"

#include <QCoreApplication>

QEvent::Type FxParamEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

int32_t FxParamObserver::Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *)
{
    QCoreApplication::postEvent(m_receiver, new FxParamEvent(id, channel, value));
    return 0;
}

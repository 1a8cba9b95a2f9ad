#pragma once

#include "device/IMemObserver.h"
#include "device/UncountedObserver.h"

#include <QEvent>
#include <QPointer>

class QObject;

// A device report of an effect parameter, for the panel's model.
class FxParamEvent : public QEvent
{
public:
    static QEvent::Type eventType();
    FxParamEvent(uint16_t paramId, uint16_t paramChannel, int32_t paramValue)
        : QEvent(eventType()), id(paramId), channel(paramChannel), value(paramValue)
    {}
    const uint16_t id;
    const uint16_t channel;
    const int32_t value;
};

// Called by the driver on its thread; only posts the report.
class FxParamObserver final : public UncountedObserver<kxdriver::IMemObserver>
{
public:
    explicit FxParamObserver(QObject *receiver) : m_receiver(receiver) {}
    ~FxParamObserver() = default;
    int32_t Notify(uint16_t id, uint16_t channel, int32_t value, const char16_t *text) override;

private:
    QObject *m_receiver;
};

#pragma once

#include "device/CustomEventTypes.h"

#include <QEvent>

// A device status report for the area manager. The type tells the kind
// (kStoreCompleted, kFirmwareVersions, kConnection, kSamplingRate).
class StatusObserverEvent : public QEvent
{
public:
    StatusObserverEvent(QEvent::Type type, int value) : QEvent(type), m_value(value) {}

    int value() const { return m_value; }

private:
    int m_value;
};

#pragma once

#include "device/CustomEventTypes.h"

#include <QEvent>

// The level word and the peak word of one meter, taken from a meter frame.
class MeterEvent : public QEvent
{
public:
    MeterEvent(quint32 first, quint32 second)
        : QEvent(CustomEventTypes::kMeter), m_first(first), m_second(second)
    {}

    quint32 first() const { return m_first; }
    quint32 second() const { return m_second; }

private:
    quint32 m_first;
    quint32 m_second;
};

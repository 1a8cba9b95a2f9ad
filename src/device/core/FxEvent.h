/*
 * Carries one effect parameter report across threads: FxMemObserver fills it on the driver's
 * thread and the window reads it later. The values are copies without setters, so reading them
 * needs no lock.
 */
#pragma once

#include "device/CustomEventTypes.h"

#include <QEvent>

// An effect parameter report for the effect editor window.
class FxEvent : public QEvent
{
public:
    FxEvent(quint16 id, quint16 channel, qint32 value)
        : QEvent(CustomEventTypes::kFxParam), m_id(id), m_channel(channel), m_value(value)
    {}

    quint16 id() const { return m_id; }
    quint16 channel() const { return m_channel; }
    qint32 value() const { return m_value; }

private:
    quint16 m_id;
    quint16 m_channel;
    qint32 m_value;
};

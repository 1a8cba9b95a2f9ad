#pragma once

#include "device/CustomEventTypes.h"

#include <QEvent>
#include <QString>

// A reported value of a bound parameter with the driver's display text (empty
// when the driver gave none). Posted to the bound control.
class ParamChangeEvent : public QEvent
{
public:
    ParamChangeEvent(int value, const QString &text)
        : QEvent(CustomEventTypes::kParamChange), m_value(value), m_text(text)
    {}

    int value() const { return m_value; }
    const QString &text() const { return m_text; }

private:
    int m_value;
    QString m_text;
};

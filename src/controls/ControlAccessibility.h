#pragma once

class QWidget;

// Installs the accessibility factory of the control kit (once; every control
// calls it from its constructor) and sends the notifications that keep
// screen readers up to date.
class ControlAccessibility
{
public:
    static void install();
    static void notifyValueChanged(QWidget *widget, int value);
    static void notifyCheckedChanged(QWidget *widget);
    static void notifyTextChanged(QWidget *widget);
};

#pragma once

#include <functional>

class QAccessibleEvent;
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

    // Sees every value change event before it goes out, also where no bridge
    // takes them (tests on the offscreen platform); empty to stop.
    using EventWatcher = std::function<void(QAccessibleEvent *)>;
    static void setValueEventWatcher(EventWatcher watcher);
};

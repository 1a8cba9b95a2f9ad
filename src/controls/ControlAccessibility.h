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
    // A list's highlight moved to `index`: readers hear that item while the
    // list has the focus.
    static void notifyItemFocused(QWidget *list, int index);
    // The control now stands for another address (another mix, another
    // layout): its name may change, and the first value it reports from
    // there is told only when it has the focus. A mix switch rebinds every
    // strip; a burst of such events makes readers skip events, among them
    // the announcement of the switch.
    static void notifyRebound(QWidget *widget);

    // Sees every value change event before it goes out, also where no bridge
    // takes them (tests on the offscreen platform); empty to stop.
    using EventWatcher = std::function<void(QAccessibleEvent *)>;
    static void setValueEventWatcher(EventWatcher watcher);
};

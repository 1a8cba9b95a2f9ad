#pragma once

#include <QString>

class AbstractController;
class QHelpEvent;
class QWidget;

// What a control is and what it shows, in the words screen readers speak and
// tooltips show. The name is the one an owner set, else the name of the bound
// parameter, else the control's static tooltip or caption; the value is the
// device's display text, "On"/"Off" for switches, else the shown text.
class ControlDescription
{
public:
    // The user's name (userName), else the object name.
    static QString name(const QWidget *widget);
    static QString userName(const QWidget *widget);
    static QString value(const QWidget *widget);
    // "ANLG 1 fader: -6.50 dB"; only the name when there is no value to add.
    static QString toolTip(const QWidget *widget);

    // The bound control a widget stands for: itself, or the controller that
    // hosts it (a knob inside its DialController). Null for neither.
    static const AbstractController *boundOwner(const QWidget *widget);

    // Shows toolTip(widget) for a tooltip request. False when the widget has
    // nothing to say, so that the caller passes the event on.
    static bool showToolTip(QWidget *widget, QHelpEvent *event);
};

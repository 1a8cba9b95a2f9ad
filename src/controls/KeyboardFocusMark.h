#pragma once

class QFocusEvent;
class QPainter;
class QWidget;

// The frame a skinned control draws while it has the focus from the keyboard
// (Tab, Backtab), so that keyboard users see where they are. A click or the
// program giving the focus draws nothing, so the skin looks as before for
// mouse users.
class KeyboardFocusMark
{
public:
    // From focusInEvent and focusOutEvent: remembers how the focus came and
    // repaints.
    static void track(QWidget *widget, const QFocusEvent *event);
    // Last in a paint event: the frame, when the widget shows the mark.
    static void paint(const QWidget *widget, QPainter *painter);
    static bool isShown(const QWidget *widget);
};

#pragma once

class QRect;
class QWidget;

// Controls that the current view does not show (scrolled out of sight, as
// the upper part of the strips in the meter view): they take no keyboard
// focus, readers see them as not showing, and readers cannot set or press
// them. Their focus policy comes back once they are in view again.
class ViewScope
{
public:
    static void setOutOfView(QWidget *widget, bool out);
    // The widget or one of its ancestors in its window is out of view or
    // hidden.
    static bool isOutOfView(const QWidget *widget);
    // Puts out of view every control below `area` whose middle lies outside
    // `shown` (in area coordinates), and every other one back in view.
    static void clip(QWidget *area, const QRect &shown);
};

#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

// What a control tells accessibility tools beyond what QWidget knows: its
// role, the text it shows, and for value controls (dials, faders, text
// sliders) the value, its range and the device's display text. Controls
// derive from it next to their widget base; ControlAccessible reads it.
class AccessibleControl
{
public:
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    // The text the control shows (a label's text, a button's caption, the
    // current item of a list); empty when it shows none.
    virtual QString accessibleText() const { return QString(); }

    virtual bool hasAccessibleValue() const { return false; }
    virtual int accessibleValue() const { return 0; }
    virtual int accessibleMinimum() const { return 0; }
    virtual int accessibleMaximum() const { return 0; }
    // The display text of the value (the device's, when bound).
    virtual QString accessibleValueText() const { return QString::number(accessibleValue()); }
    // Sets a value as the user would, so that it reaches the device.
    virtual void setAccessibleValue(int) {}
    // A value that only shows what the device measures (a meter): readers
    // get no actions and cannot set it.
    virtual bool isAccessibleReadOnly() const { return false; }
    // A value that shows a level (a meter): readers present it as a level bar.
    virtual bool isAccessibleLevelBar() const { return false; }

    // A state the control shows beyond its value, as readers should say it
    // ("silenced by solo" for a mute that another channel's solo holds);
    // empty for none.
    virtual QString accessibleNote() const { return QString(); }

    virtual bool isAccessibleCheckable() const { return false; }
    virtual bool isAccessibleChecked() const { return false; }
    // A list's items, which readers see as its children: how many, the
    // words of one ("2 Vocals": its number when the list shows numbers, then
    // its text), the current one (-1 for none), where one lies (in the
    // control's coordinates).
    virtual int accessibleItemCount() const { return 0; }
    virtual QString accessibleItemName(int) const { return QString(); }
    virtual int accessibleCurrentItem() const { return -1; }
    virtual QRect accessibleItemRect(int) const { return QRect(); }

    // The control's main action (press a button, open a list). False when it
    // has none.
    virtual bool accessiblePress() { return false; }
};

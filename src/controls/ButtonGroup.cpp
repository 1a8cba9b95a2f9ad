/*
 * Keeps a list of toggle buttons and one current index, and turns the buttons' own signals into
 * group signals that carry an index. Each button added is wired to the slots here, which find the
 * button again through sender(). Selection goes through the button itself: selectIndex checks it,
 * its toggled signal reaches slotBtnToggled, and only there do the old button and the index
 * change.
 */
#include "controls/ButtonGroup.h"

#include "controls/ToggleButtonController.h"

ButtonGroup::ButtonGroup(QObject *parent) : QObject(parent) {}

void ButtonGroup::addButton(ToggleButtonController *button)
{
    if (!button || m_buttons.contains(button))
        return;
    m_buttons.append(button);
    connect(button, &ToggleButtonController::toggled, this, &ButtonGroup::slotBtnToggled);
    connect(button, &ToggleButtonController::pressed, this, &ButtonGroup::slotBtnPressed);
    connect(button, &ToggleButtonController::released, this, &ButtonGroup::slotBtnReleased);
    // A button that goes away leaves the group.
    connect(button, &QObject::destroyed, this, [this](QObject *gone) {
        // By the time destroyed is emitted only the QObject part is left, so the button is found
        // by address alone.
        const int index = indexOf(gone);
        if (index < 0)
            return;
        m_buttons.removeAt(index);
        // Keeps the index on the same button: with button 3 current, removing button 1 makes it 2.
        if (m_currentIndex > index)
            --m_currentIndex;
    });
}

ToggleButtonController *ButtonGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

int ButtonGroup::indexOf(const QObject *button) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_buttons.at(i) == button)
            return i;
    }
    return -1;
}

void ButtonGroup::selectIndex(int index)
{
    if (ToggleButtonController *target = button(index))
        target->setChecked(true);
}

void ButtonGroup::slotBtnToggled(bool checked)
{
    // Called directly rather than by a signal, sender() is null, which matches no button, and the
    // call does nothing.
    const int index = indexOf(sender());
    if (index < 0)
        return;
    if (index != m_currentIndex) {
        if (!checked)
            return;
        if (ToggleButtonController *old = button(m_currentIndex)) {
            // Blocked because m_currentIndex still names the old button: its toggled signal would
            // come back here as the current button being switched off, and it would be checked
            // again.
            const bool wasBlocked = old->blockSignals(true);
            old->setChecked(false);
            old->blockSignals(wasBlocked);
        }
        // Set before the signal, so a listener that asks currentIndex() gets the new button.
        m_currentIndex = index;
        emit buttonChanged(index);
        return;
    }
    if (!checked) {
        // The current button cannot be switched off.
        ToggleButtonController *current = m_buttons.at(index);
        const bool wasBlocked = current->blockSignals(true);
        current->setChecked(true);
        current->blockSignals(wasBlocked);
    }
}

void ButtonGroup::slotBtnPressed()
{
    const int index = indexOf(sender());
    if (index >= 0)
        emit buttonPressed(index);
}

void ButtonGroup::slotBtnReleased()
{
    const int index = indexOf(sender());
    if (index >= 0)
        emit buttonReleased(index);
}

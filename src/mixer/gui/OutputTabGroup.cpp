/*
 * Turns the pointer signals of single tabs into group signals that carry the tab's index. All tabs
 * share the same three slots, which find the tab through sender() and its place in the group.
 */
#include "mixer/OutputTabGroup.h"

#include "controls/ToggleButtonController.h"

OutputTabGroup::OutputTabGroup(QObject *parent) : ButtonGroup(parent) {}

void OutputTabGroup::addButton(ToggleButtonController *button)
{
    // Adding a tab twice would connect it twice, and each pointer event would then be reported
    // double.
    if (!button || indexOf(button) >= 0)
        return;
    ButtonGroup::addButton(button);
    connect(button, &ToggleButtonController::entered, this, &OutputTabGroup::slotMouseEntered);
    connect(button, &ToggleButtonController::leaved, this, &OutputTabGroup::slotMouseLeaved);
    connect(button, &ToggleButtonController::mouseDrag, this, &OutputTabGroup::slotMouseDrag);
}

void OutputTabGroup::slotMouseEntered()
{
    // sender() is only meaningful while a signal is being delivered; an object outside the group
    // emits nothing.
    const int index = indexOf(sender());
    if (index >= 0)
        emit mouseEntered(index);
}

void OutputTabGroup::slotMouseLeaved()
{
    const int index = indexOf(sender());
    if (index >= 0)
        emit mouseLeaved(index);
}

void OutputTabGroup::slotMouseDrag()
{
    const int index = indexOf(sender());
    if (index >= 0)
        emit mouseDrag(index);
}

/*
 * Answers a screen reader's questions about one control and carries out its requests, by turning
 * the toolkit's accessibility calls into calls on the AccessibleControl behind the widget. Names
 * and value texts come from ControlDescription, the parent from AccessibleGroup. None of the
 * control's state is stored here, so an answer reflects the control at that moment. Requests that
 * change something, doAction and setCurrentValue, must first pass isUsable, which actionNames also
 * consults before offering them.
 */
#include "controls/ControlAccessible.h"

#include "controls/AccessibleControl.h"
#include "controls/AccessibleGroup.h"
#include "controls/ControlDescription.h"
#include "controls/ListItemAccessible.h"
#include "controls/ViewScope.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

// Both pointers must refer to one object, as they do when controlFactory casts it twice: doAction
// relies on the widget's lifetime to tell whether the control still exists.
ControlAccessible::ControlAccessible(QWidget *widget, AccessibleControl *control)
    : QAccessibleWidget(widget, control->accessibleRole()), m_control(control)
{}

ControlAccessible::~ControlAccessible()
{
    // The toolkit's registry would keep the item interfaces after their list is gone, so they are
    // deleted by id.
    for (QAccessible::Id id : std::as_const(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

int ControlAccessible::childCount() const
{
    const int items = m_control->accessibleItemCount();
    return items > 0 ? items : QAccessibleWidget::childCount();
}

QAccessibleInterface *ControlAccessible::child(int index) const
{
    const int items = m_control->accessibleItemCount();
    if (items <= 0)
        return QAccessibleWidget::child(index);
    if (index < 0 || index >= items)
        return nullptr;
    // Fills every gap up to index, so that an item's position in m_items equals its index: asking
    // first for child 3 registers items 0 to 3. Entries stay when the list gets shorter; the range
    // check above hides them until it grows again.
    while (m_items.size() <= index) {
        auto *item = new ListItemAccessible(widget(), m_control, int(m_items.size()));
        m_items.append(QAccessible::registerAccessibleInterface(item));
    }
    return QAccessible::accessibleInterface(m_items.at(index));
}

int ControlAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (m_control->accessibleItemCount() <= 0)
        return QAccessibleWidget::indexOfChild(child);
    // An item of another list also passes the cast, so its parent is compared too.
    auto *item = dynamic_cast<const ListItemAccessible *>(child);
    return item && item->parent() == this ? item->index() : -1;
}

void *ControlAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the caller turns the void pointer back into a QAccessibleValueInterface,
    // which is the second base class and lies at another address than the object's start.
    if (type == QAccessible::ValueInterface && m_control->hasAccessibleValue())
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *ControlAccessible::parent() const
{
    if (QWidget *up = AccessibleGroup::exposedParent(widget()))
        return QAccessible::queryAccessibleInterface(up);
    return QAccessibleWidget::parent();
}

QAccessible::Role ControlAccessible::role() const
{
    return m_control->accessibleRole();
}

QString ControlAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return ControlDescription::name(widget());
    case QAccessible::Value:
        return ControlDescription::value(widget());
    case QAccessible::Description: {
        // Value controls tell their text as the "valuetext" attribute
        // (ReaderBusExtras), which readers speak in place of the number.
        const QString note = m_control->accessibleNote();
        if (!note.isEmpty())
            return note;
        const QString description = widget()->accessibleDescription();
        if (!description.isEmpty())
            return description;
        // A level bar's value is not spoken by every reader; it tells its
        // level here as well.
        if (m_control->hasAccessibleValue())
            return m_control->isAccessibleLevelBar() ? valueTextAttribute() : QString();
        // A list's choice likewise ("INS.FX", "HALL"), and the text of a
        // label named apart from it (the scene number "12").
        if (m_control->accessibleRole() == QAccessible::ComboBox)
            return m_control->accessibleText();
        // A label without a given name, parameter or tooltip is named by its own text
        // (ControlDescription::userName); the comparison keeps readers from speaking that text
        // twice.
        if (m_control->accessibleRole() == QAccessible::StaticText
            && m_control->accessibleText() != ControlDescription::name(widget()))
            return m_control->accessibleText();
        return widget()->toolTip();
    }
    default:
        return QAccessibleWidget::text(type);
    }
}

QAccessible::State ControlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // A control the current view does not show is neither showing nor
    // focusable for readers.
    if (ViewScope::isOutOfView(widget())) {
        state.invisible = true;
        state.focusable = false;
    }
    if (m_control->isAccessibleReadOnly())
        state.readOnly = true;
    if (m_control->accessibleRole() == QAccessible::PageTab) {
        // A tab is selected, not checked.
        state.selectable = true;
        state.selected = m_control->isAccessibleChecked();
    } else if (m_control->isAccessibleCheckable()) {
        state.checkable = true;
        state.checked = m_control->isAccessibleChecked();
    }
    return state;
}

QStringList ControlAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (isUsable()) {
        // Toggle takes precedence: a checkable button does not offer press as well.
        if (m_control->isAccessibleCheckable())
            names.prepend(toggleAction());
        else if (m_control->accessibleRole() == QAccessible::Button
                 || m_control->accessibleRole() == QAccessible::ComboBox)
            names.prepend(pressAction());
        if (m_control->hasAccessibleValue())
            names << increaseAction() << decreaseAction();
    }
    return names;
}

bool ControlAccessible::isUsable() const
{
    return widget()->isEnabled() && !m_control->isAccessibleReadOnly()
        && !ViewScope::isOutOfView(widget());
}

void ControlAccessible::doAction(const QString &actionName)
{
    // A reader never writes through a control the view does not show.
    if (!isUsable())
        return;
    if (actionName == toggleAction() || actionName == pressAction()) {
        // A press may open a modal dialog; the reader's request must not wait
        // for it to close.
        QPointer<QWidget> target = widget();
        // Captured in place of this, because this interface may be gone when the queued call runs.
        // The pointer is valid as long as target is not null.
        AccessibleControl *control = m_control;
        QMetaObject::invokeMethod(
            target,
            [target, control] {
                // Asked again, since the control may have been deleted, disabled or taken out of
                // view while the call was queued.
                if (target && target->isEnabled() && !ViewScope::isOutOfView(target))
                    control->accessiblePress();
            },
            Qt::QueuedConnection);
        return;
    }
    if (m_control->hasAccessibleValue()
        && (actionName == increaseAction() || actionName == decreaseAction())) {
        const int step = actionName == increaseAction() ? 1 : -1;
        // At the end of the range the value stays: with a maximum of 100, increasing 100 gives
        // 101, which is clamped back to 100 and still written.
        const int next = std::clamp(m_control->accessibleValue() + step,
                                    m_control->accessibleMinimum(), m_control->accessibleMaximum());
        m_control->setAccessibleValue(next);
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QVariant ControlAccessible::currentValue() const
{
    return m_control->accessibleValue();
}

void ControlAccessible::setCurrentValue(const QVariant &value)
{
    if (!isUsable())
        return;
    bool ok = false;
    const int number = value.toInt(&ok);
    // A value that does not convert to an integer is ignored; toInt would otherwise have it
    // written as 0.
    if (!ok)
        return;
    m_control->setAccessibleValue(
        std::clamp(number, m_control->accessibleMinimum(), m_control->accessibleMaximum()));
}

QVariant ControlAccessible::maximumValue() const
{
    return m_control->accessibleMaximum();
}

QVariant ControlAccessible::minimumValue() const
{
    return m_control->accessibleMinimum();
}

QVariant ControlAccessible::minimumStepSize() const
{
    // Matches the step of the increase and decrease actions in doAction.
    return 1;
}

QString ControlAccessible::valueTextAttribute() const
{
    return m_control->hasAccessibleValue() ? ControlDescription::value(widget()) : QString();
}

bool ControlAccessible::isLevelBar() const
{
    return m_control->isAccessibleLevelBar();
}

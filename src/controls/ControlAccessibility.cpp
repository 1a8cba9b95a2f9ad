#include "controls/ControlAccessibility.h"

#include "controls/AccessibleControl.h"
#include "controls/AccessibleGroup.h"
#include "controls/ControlAccessible.h"
#include "controls/ReaderBusExtras.h"

#include <QAccessible>
#include <QWidget>

namespace {

QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    if (QAccessibleInterface *group = AccessibleGroup::create(object))
        return group;
    auto *widget = qobject_cast<QWidget *>(object);
    auto *control = dynamic_cast<AccessibleControl *>(object);
    if (!widget || !control)
        return nullptr;
    return new ControlAccessible(widget, control);
}

} // namespace

void ControlAccessibility::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlFactory);
    ReaderBusExtras::install();
}

void ControlAccessibility::notifyValueChanged(QWidget *widget, int value)
{
    if (!QAccessible::isActive() || !widget)
        return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
    // The device's text of the value travels in the description.
    QAccessibleEvent text(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&text);
}

void ControlAccessibility::notifyCheckedChanged(QWidget *widget)
{
    if (!QAccessible::isActive() || !widget)
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void ControlAccessibility::notifyTextChanged(QWidget *widget)
{
    if (!QAccessible::isActive() || !widget)
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    QAccessibleEvent description(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

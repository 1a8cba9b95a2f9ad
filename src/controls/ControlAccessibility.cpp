#include "controls/ControlAccessibility.h"

#include "controls/AccessibleControl.h"
#include "controls/AccessibleGroup.h"
#include "controls/ControlAccessible.h"
#include "controls/ReaderBusExtras.h"
#include "controls/ReaderEventFilter.h"

#include <QAccessible>
#include <QWidget>

namespace {

const char kRebound[] = "kxRebound";

ControlAccessibility::EventWatcher &valueEventWatcher()
{
    static ControlAccessibility::EventWatcher watcher;
    return watcher;
}

// Groups are tried first, so an object that AccessibleGroup accepts never becomes a
// ControlAccessible. Returning null tells Qt that this factory does not handle the object.
QAccessibleInterface *controlFactory(const QString &, QObject *object)
{
    if (QAccessibleInterface *group = AccessibleGroup::create(object))
        return group;
    auto *widget = qobject_cast<QWidget *>(object);
    // AccessibleControl is reached by a cross-cast from the QObject side, which needs
    // dynamic_cast.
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
    ReaderEventFilter::install();
}

void ControlAccessibility::notifyValueChanged(QWidget *widget, int value)
{
    // Like the toolkit's own sliders: the event goes out whether a reader
    // listens or not, and the bridge drops it when none does.
    if (!widget)
        return;
    if (widget->property(kRebound).toBool()) {
        widget->setProperty(kRebound, QVariant());
        if (!widget->hasFocus())
            return;
    }
    // The text of the value is read with it, as the "valuetext" attribute.
    QAccessibleValueChangeEvent event(widget, value);
    if (valueEventWatcher())
        valueEventWatcher()(&event);
    QAccessible::updateAccessibility(&event);
}

void ControlAccessibility::notifyItemFocused(QWidget *list, int index)
{
    if (!QAccessible::isActive() || !list || !list->hasFocus())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    QAccessibleInterface *item = face ? face->child(index) : nullptr;
    if (!item)
        return;
    QAccessibleEvent focus(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void ControlAccessibility::notifyRebound(QWidget *widget)
{
    if (!widget)
        return;
    widget->setProperty(kRebound, true);
    notifyTextChanged(widget);
}

void ControlAccessibility::setValueEventWatcher(EventWatcher watcher)
{
    valueEventWatcher() = std::move(watcher);
}

void ControlAccessibility::notifyCheckedChanged(QWidget *widget)
{
    if (!QAccessible::isActive() || !widget)
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true; // a page tab's state
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
    // A note that depends on the state ("silenced by solo") follows it.
    notifyTextChanged(widget);
}

void ControlAccessibility::notifyTextChanged(QWidget *widget)
{
    if (!widget)
        return;
    // What readers were told is kept also while none listens, so that a
    // reader started afterwards is told of real changes only.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return;
    // Only what really changed: a mix switch rebinds every strip control
    // under the same name, and a flood of events makes readers drop events
    // and answer keys late.
    const auto changed = [widget](const char *key, const QString &text) {
        const QVariant told = widget->property(key);
        if (told.isValid() && told.toString() == text)
            return false;
        widget->setProperty(key, text);
        return QAccessible::isActive();
    };
    if (changed("kxToldName", face->text(QAccessible::Name))) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (changed("kxToldDescription", face->text(QAccessible::Description))) {
        QAccessibleEvent description(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&description);
    }
}

/*
 * Builds the tree a screen reader sees from marks kept as dynamic properties on ordinary widgets.
 * mark() stores a role, create() gives marked widgets an interface, and that interface answers
 * child count, child and index by walking the widgets anew each time, so no list can go stale when
 * one is hidden or deleted. Both directions have to agree: collect() goes down through unlisted
 * containers, exposedParent() climbs through them to the nearest group.
 */
#include "controls/AccessibleGroup.h"

#include "controls/AccessibleControl.h"
#include "controls/ControlAccessibility.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Whether this property exists, not its value, makes a widget a group; isGroup() tests isValid().
const char kGroupRole[] = "kxAccessibleGroupRole";
const char kNotExposed[] = "kxAccessibleNotExposed";

// AccessibleControl is no QObject and sits beside the widget base, so only dynamic_cast can cross
// over to it.
bool isControl(const QWidget *widget)
{
    return dynamic_cast<const AccessibleControl *>(widget) != nullptr;
}

// The toolkit's own widgets (labels, push buttons of a message box) keep
// their interfaces; plain containers do not count as such.
bool isToolkitWidget(const QWidget *widget)
{
    // The name comes from the nearest class with Q_OBJECT: a QLabel subclass without the macro
    // still counts as QLabel.
    const char *name = widget->metaObject()->className();
    return name[0] == 'Q' && qstrcmp(name, "QWidget") != 0 && qstrcmp(name, "QFrame") != 0;
}

// Goes depth first and stops at each listed widget, which answers for its own children. isHidden()
// is false for children merely waiting for their window to be shown, so these are listed already.
void collect(const QWidget *container, QList<QWidget *> &out)
{
    for (QObject *object : container->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || child->isHidden()
            || child->property(kNotExposed).toBool())
            continue;
        if (AccessibleGroup::isListed(child))
            out.append(child);
        else
            collect(child, out);
    }
}

} // namespace

void AccessibleGroup::mark(QWidget *widget, const QString &name, QAccessible::Role role)
{
    ControlAccessibility::install();
    // The role goes in before the name: setting the name can notify accessibility tools, and an
    // interface made then reads its role from here.
    widget->setProperty(kGroupRole, int(role));
    widget->setAccessibleName(name);
}

void AccessibleGroup::unmark(QWidget *widget)
{
    // Setting an invalid QVariant removes a dynamic property, which makes isGroup() false again.
    widget->setProperty(kGroupRole, QVariant());
    widget->setAccessibleName(QString());
}

void AccessibleGroup::setExposed(QWidget *widget, bool exposed)
{
    // An unset property reads as false, so exposing a widget that was never hidden ends here
    // without an event.
    if (widget->property(kNotExposed).toBool() == !exposed)
        return;
    widget->setProperty(kNotExposed, !exposed);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(widget, exposed ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

bool AccessibleGroup::isListed(const QWidget *widget)
{
    return widget
        && (widget->isWindow() || isGroup(widget) || isControl(widget) || isToolkitWidget(widget));
}

bool AccessibleGroup::isGroup(const QObject *object)
{
    return object && object->property(kGroupRole).isValid();
}

QList<QWidget *> AccessibleGroup::exposedChildren(const QWidget *group)
{
    QList<QWidget *> children;
    collect(group, children);
    if (children.size() < 2)
        return children;
    // Readers list the children in the order Tab visits them (a strip from
    // top to bottom), not in the order they were made.
    QHash<const QWidget *, int> place;
    // The focus chain is a ring that leads back to the window. With window, B, A in the chain, B
    // gets 0 and A gets 1, so children found as A, B are returned as B, A. A widget outside the
    // chain gets -1 and comes first.
    QWidget *window = group->window();
    int index = 0;
    for (QWidget *at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
        place.insert(at, index++);
    const auto placeOf = [&place](const QWidget *widget) { return place.value(widget, -1); };
    std::stable_sort(children.begin(), children.end(),
                     [&](const QWidget *a, const QWidget *b) { return placeOf(a) < placeOf(b); });
    return children;
}

QWidget *AccessibleGroup::exposedParent(const QWidget *widget)
{
    if (!widget || widget->isWindow())
        return nullptr;
    for (QWidget *ancestor = widget->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        // Tested before the window check, so that a marked window counts as the group of its
        // contents.
        if (isGroup(ancestor))
            return ancestor;
        if (ancestor->isWindow())
            break;
    }
    return widget->parentWidget();
}

QAccessibleInterface *AccessibleGroup::create(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !isGroup(widget))
        return nullptr;
    return new AccessibleGroup(widget);
}

AccessibleGroup::AccessibleGroup(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Role(widget->property(kGroupRole).toInt()))
{}

QAccessibleInterface *AccessibleGroup::parent() const
{
    if (QWidget *up = exposedParent(widget()))
        return QAccessible::queryAccessibleInterface(up);
    return QAccessibleWidget::parent();
}

int AccessibleGroup::childCount() const
{
    return int(exposedChildren(widget()).size());
}

QAccessibleInterface *AccessibleGroup::child(int index) const
{
    const QList<QWidget *> children = exposedChildren(widget());
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int AccessibleGroup::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // An interface without a widget behind it casts to null, which the list never holds, so the
    // result is -1.
    return int(exposedChildren(widget()).indexOf(qobject_cast<QWidget *>(child->object())));
}

QString AccessibleGroup::text(QAccessible::Text type) const
{
    if (type == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() && widget()->isWindow() ? widget()->windowTitle() : name;
    }
    return QAccessibleWidget::text(type);
}

#include "controls/ViewScope.h"

#include "controls/AccessibleControl.h"

#include <QAccessible>
#include <QRect>
#include <QVariant>
#include <QWidget>

namespace {

const char kOutOfView[] = "kxOutOfView";
const char kSavedFocusPolicy[] = "kxSavedFocusPolicy";

} // namespace

void ViewScope::setOutOfView(QWidget *widget, bool out)
{
    if (!widget || widget->property(kOutOfView).toBool() == out)
        return;
    widget->setProperty(kOutOfView, out);
    if (out) {
        widget->setProperty(kSavedFocusPolicy, int(widget->focusPolicy()));
        if (widget->hasFocus())
            widget->clearFocus();
        widget->setFocusPolicy(Qt::NoFocus);
    } else {
        const QVariant saved = widget->property(kSavedFocusPolicy);
        if (saved.isValid())
            widget->setFocusPolicy(Qt::FocusPolicy(saved.toInt()));
        widget->setProperty(kSavedFocusPolicy, QVariant());
    }
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.invisible = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool ViewScope::isOutOfView(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return true;
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (at->property(kOutOfView).toBool())
            return true;
        if (at->isWindow())
            break;
    }
    return false;
}

void ViewScope::clip(QWidget *area, const QRect &shown)
{
    const QList<QWidget *> widgets = area->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const bool control = dynamic_cast<AccessibleControl *>(widget) != nullptr;
        if (!control && widget->focusPolicy() == Qt::NoFocus
            && !widget->property(kOutOfView).toBool())
            continue;
        const QPoint middle = widget->mapTo(area, widget->rect().center());
        setOutOfView(widget, !shown.contains(middle));
    }
}

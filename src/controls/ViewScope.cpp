/*
 * Takes widgets that are scrolled or switched out of sight out of the focus order and puts them
 * back later. The mark and the saved focus policy are kept as dynamic properties on the widget
 * itself; clip() sets them by position, and isOutOfView() reads the mark along the parent chain.
 */
#include "controls/ViewScope.h"

#include "controls/AccessibleControl.h"

#include <QRect>
#include <QVariant>
#include <QWidget>

namespace {

const char kOutOfView[] = "kxOutOfView";
const char kSavedFocusPolicy[] = "kxSavedFocusPolicy";

} // namespace

void ViewScope::setOutOfView(QWidget *widget, bool out)
{
    // Marking twice must do nothing: a second pass would save NoFocus as the policy to restore.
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
        // Setting an invalid QVariant removes the property.
        widget->setProperty(kSavedFocusPolicy, QVariant());
    }
}

bool ViewScope::isOutOfView(const QWidget *widget)
{
    // No widget counts as out of view.
    if (!widget)
        return true;
    // Hidden on purpose (the mixer row under the setup view), or marked. A
    // widget not shown yet only because its window is not is neither.
    for (const QWidget *at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        const bool hiddenOnPurpose =
            at->testAttribute(Qt::WA_WState_ExplicitShowHide) && at->isHidden();
        if (hiddenOnPurpose || at->property(kOutOfView).toBool())
            return true;
    }
    return false;
}

void ViewScope::clip(QWidget *area, const QRect &shown)
{
    const QList<QWidget *> widgets = area->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const bool control = dynamic_cast<AccessibleControl *>(widget) != nullptr;
        // A marked widget has NoFocus, so without the property test one that is not an
        // AccessibleControl would be skipped and never restored.
        if (!control && widget->focusPolicy() == Qt::NoFocus
            && !widget->property(kOutOfView).toBool())
            continue;
        // The centre decides, so a widget cut by the edge stays in view while its middle is shown.
        const QPoint middle = widget->mapTo(area, widget->rect().center());
        setOutOfView(widget, !shown.contains(middle));
    }
}

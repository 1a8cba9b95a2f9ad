/*
 * Works out the words for a control from its widget, its AccessibleControl side and the controller
 * it is bound to. boundOwner finds that controller; userName and value draw on it, and toolTip
 * joins their results for showToolTip. Nothing is stored, and a null widget yields empty text.
 */
#include "controls/ControlDescription.h"

#include "controls/AccessibleControl.h"
#include "device/AbstractController.h"
#include "mixer/ParameterNames.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

const AbstractController *ControlDescription::boundOwner(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (auto *own = qobject_cast<const AbstractController *>(widget))
        return own;
    // A hosted part (a knob) only counts when it is the controller's sole face:
    // a controller that is not an accessible control itself.
    auto *host = qobject_cast<const AbstractController *>(widget->parentWidget());
    // When the parent is itself an accessible control, the child is only one part of it and must
    // not take over its name and value.
    if (host && !dynamic_cast<const AccessibleControl *>(host))
        return host;
    return nullptr;
}

QString ControlDescription::name(const QWidget *widget)
{
    const QString named = userName(widget);
    // Last resort, so that no control goes unnamed.
    return named.isEmpty() && widget ? widget->objectName() : named;
}

QString ControlDescription::userName(const QWidget *widget)
{
    if (!widget)
        return QString();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    const AbstractController *owner = boundOwner(widget);
    if (owner) {
        if (owner != widget && !owner->accessibleName().isEmpty())
            return owner->accessibleName();
        const QString bound = owner->parameterName();
        if (!bound.isEmpty())
            return bound;
    }
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    if (owner && !owner->toolTip().isEmpty())
        return owner->toolTip();
    auto *control = dynamic_cast<const AccessibleControl *>(widget);
    // A control with a value is not named by its text; with no other source the result is empty
    // here, and name() turns to the object name.
    if (control && !control->hasAccessibleValue() && !control->accessibleText().isEmpty())
        return control->accessibleText();
    return QString();
}

QString ControlDescription::value(const QWidget *widget)
{
    auto *control = dynamic_cast<const AccessibleControl *>(widget);
    if (!control)
        return QString();
    // Comes first, so a control that has a value and is also checkable shows its value, not the
    // switch text.
    if (control->hasAccessibleValue()) {
        const AbstractController *owner = boundOwner(widget);
        if (owner && owner->isBound())
            return ParameterNames::valueText(owner->functionId(), control->accessibleValueText());
        return control->accessibleValueText();
    }
    if (control->isAccessibleCheckable())
        return ParameterNames::switchText(control->isAccessibleChecked());
    return control->accessibleText();
}

QString ControlDescription::toolTip(const QWidget *widget)
{
    // Uses userName rather than name, so that an object name given as a last resort does not show
    // up in a tooltip.
    const QString what = userName(widget);
    const QString shown = value(widget);
    if (what.isEmpty())
        return shown;
    // A label named by its own text would otherwise read "12: 12" instead of "12".
    if (shown.isEmpty() || shown == what)
        return what;
    return QStringLiteral("%1: %2").arg(what, shown);
}

bool ControlDescription::showToolTip(QWidget *widget, QHelpEvent *event)
{
    const QString text = toolTip(widget);
    if (text.isEmpty())
        return false;
    QToolTip::showText(event->globalPos(), text, widget);
    return true;
}

/*
 * Installs itself as Qt's accessibility update handler, drops events of unlisted widgets and
 * forwards the others to the bridge by hand.
 */
#include "controls/ReaderEventFilter.h"

#include "controls/AccessibleGroup.h"
#include "controls/ReaderBusExtras.h"

#include <QAccessible>
#include <QWidget>
#include <QtGui/private/qspiaccessiblebridge_p.h>

void ReaderEventFilter::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // This replaces the current handler, so the bridge gets only what filter() passes on.
    QAccessible::installUpdateHandler(&ReaderEventFilter::filter);
}

void ReaderEventFilter::filter(QAccessibleEvent *event)
{
    if (!QAccessible::isActive())
        return;
    auto *widget = qobject_cast<QWidget *>(event->object());
    // Events of objects that are not widgets skip this test.
    if (widget && !AccessibleGroup::isListed(widget))
        return;
    if (QSpiAccessibleBridge *bridge = ReaderBusExtras::bridge())
        bridge->notifyAccessibilityUpdate(event);
}

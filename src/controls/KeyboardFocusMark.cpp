/*
 * Remembers in a dynamic property on the widget itself whether Tab or Backtab brought the focus,
 * so controls need no member for it; painting reads that property back.
 */
#include "controls/KeyboardFocusMark.h"

#include <QFocusEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace {

const char kKeyboardFocus[] = "kxKeyboardFocus";
// The panel's highlight blue.
const QColor kMark(16, 155, 190);

} // namespace

void KeyboardFocusMark::track(QWidget *widget, const QFocusEvent *event)
{
    // A focus-out event gives false whatever its reason, which clears the mark.
    const bool keyboard = event->gotFocus()
        && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason);
    // A property that was never set reads as false, so a first mouse click causes no repaint.
    if (widget->property(kKeyboardFocus).toBool() == keyboard)
        return;
    widget->setProperty(kKeyboardFocus, keyboard);
    widget->update();
}

bool KeyboardFocusMark::isShown(const QWidget *widget)
{
    return widget->hasFocus() && widget->property(kKeyboardFocus).toBool();
}

void KeyboardFocusMark::paint(const QWidget *widget, QPainter *painter)
{
    if (!isShown(widget))
        return;
    painter->save();
    painter->setPen(QPen(kMark, 1));
    painter->setBrush(Qt::NoBrush);
    // One pixel smaller each way, because a 1-pixel outline otherwise falls outside the right and
    // bottom edges.
    painter->drawRect(widget->rect().adjusted(0, 0, -1, -1));
    painter->restore();
}

/*
 * Draws a flat text key from its held, lit and enabled states and repaints it when the lit state
 * changes.
 */
#include "effects/FxToolKey.h"

#include "app/SharedFonts.h"

#include <QPainter>

namespace {
const QColor kWell(0, 0, 0);
const QColor kEdge(70, 72, 78);
const QColor kCaption(255, 255, 255);
const QColor kLit(16, 155, 190);
const QColor kDisabled(96, 96, 96);
} // namespace

FxToolKey::FxToolKey(QWidget *parent, const QRect &geometry, const QString &caption,
                     const QString &toolTip)
    : QAbstractButton(parent)
{
    setGeometry(geometry);
    setText(caption);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void FxToolKey::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

void FxToolKey::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool held = isDown();
    p.fillRect(rect(), held ? kLit.darker(250) : kWell);
    p.setPen(m_lit || held ? kLit : kEdge);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so a key 20
    // wide needs 19 here to keep its right edge visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(SharedFonts::isCreated() ? SharedFonts::expanded8() : font());
    // Disabled wins over lit for the caption, while the edge above ignores the enabled state.
    p.setPen(!isEnabled() ? kDisabled : m_lit ? kLit : kCaption);
    p.drawText(rect(), Qt::AlignCenter, text());
}

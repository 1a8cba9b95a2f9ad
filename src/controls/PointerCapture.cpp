/*
 * Hides the cursor over a widget during a drag and puts the pointer back afterwards; the
 * destructor also ends a capture still running.
 */
#include "controls/PointerCapture.h"

#include <QCursor>
#include <QWidget>

PointerCapture::~PointerCapture()
{
    release();
}

void PointerCapture::capture(QWidget *widget, QPoint globalPosition)
{
    m_widget = widget;
    m_savedGlobal = globalPosition;
    m_captured = true;
    if (widget)
        widget->setCursor(Qt::BlankCursor);
}

bool PointerCapture::warp(QPoint target, QPoint current)
{
    if (target == current)
        return false;
    QCursor::setPos(target);
    return true;
}

void PointerCapture::release(QPoint currentGlobalPosition)
{
    if (!m_captured)
        return;
    // Cleared first, so a repeated release does nothing.
    m_captured = false;
    warp(m_savedGlobal, currentGlobalPosition);
    // Null once the widget is destroyed; the pointer has still been moved back.
    if (m_widget)
        m_widget->unsetCursor();
}

void PointerCapture::release()
{
    release(QCursor::pos());
}

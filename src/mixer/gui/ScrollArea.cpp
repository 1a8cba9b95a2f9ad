/*
 * Paints the area and its viewport white and accepts wheel and key events without passing them to
 * QScrollArea, so they neither scroll the view nor travel on to the parent widget.
 */
#include "mixer/ScrollArea.h"

#include <QKeyEvent>
#include <QWheelEvent>

ScrollArea::ScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ScrollArea"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void ScrollArea::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void ScrollArea::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

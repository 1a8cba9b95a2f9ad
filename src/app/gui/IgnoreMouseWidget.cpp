/*
 * Accepts mouse presses so that Qt does not offer them to the parent widget.
 */
#include "app/IgnoreMouseWidget.h"

#include <QMouseEvent>

IgnoreMouseWidget::IgnoreMouseWidget(QWidget *parent, std::optional<QColor> colour,
                                     const QRect &rect)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("IgnoreMouseWidget"));
    setGeometry(rect);
    if (colour) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, *colour);
        setPalette(pal);
        // A child widget does not paint its palette's window colour unless this is on.
        setAutoFillBackground(true);
    }
}

void IgnoreMouseWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

/*
 * A left press starts the drag in m_drag, moves with the button held carry it on, and a left
 * release ends it.
 */
#include "app/BaseArea.h"

#include <QMouseEvent>

BaseArea::BaseArea(QWidget *parent, SetupData *setupData) : QWidget(parent), m_setupData(setupData)
{
    setFocusPolicy(Qt::ClickFocus);
}

void BaseArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press point is mapped to window coordinates because the window is what moves, wherever
    // this area lies in it.
    m_drag.press(window(), mapTo(window(), event->position().toPoint()));
    event->accept();
}

void BaseArea::mouseMoveEvent(QMouseEvent *event)
{
    // Checking the held button keeps the window still if the release never arrived here.
    if (!m_drag.isFollowing() || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The global position comes from the event, not from QCursor, so synthetic
    // drags move the window too.
    m_drag.follow(window(), event->globalPosition().toPoint());
    event->accept();
}

void BaseArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_drag.release();
    QWidget::mouseReleaseEvent(event);
}

#include "app/BaseArea.h"

#include <QMouseEvent>

BaseArea::BaseArea(QWidget *parent, SetupData *setupData)
    : QWidget(parent), m_setupData(setupData)
{
    setFocusPolicy(Qt::ClickFocus);
}

void BaseArea::setSetupData(SetupData *setupData)
{
    m_setupData = setupData;
}

void BaseArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPos = mapTo(window(), event->position().toPoint());
    m_dragging = true;
    event->accept();
}

void BaseArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Keep the pressed point under the cursor. The global position comes from
    // the event, not from QCursor, so synthetic drags move the window too.
    window()->move(event->globalPosition().toPoint() - m_pressPos);
    event->accept();
}

void BaseArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

#include "controls/SimpleToggleButtonController.h"

#include "controls/ControlAccessibility.h"

#include <QMouseEvent>
#include <QPainter>

SimpleToggleButtonController::SimpleToggleButtonController(QWidget *parent, const QPoint &topLeft,
                                                           const QString &imagePath,
                                                           bool hasDisabledRow)
    : ToggleButtonController(parent, topLeft, imagePath, hasDisabledRow)
{
    setObjectName(QStringLiteral("SimpleToggleButtonController"));
}

int SimpleToggleButtonController::currentRow() const
{
    if (!m_checked)
        return ButtonPicture::kOff;
    return isDimmed() ? ButtonPicture::kPressed : ButtonPicture::kOn;
}

void SimpleToggleButtonController::setDimmedWhen(std::function<bool()> dimmed, const QString &note)
{
    m_dimmed = std::move(dimmed);
    m_dimmedNote = note;
    update();
}

bool SimpleToggleButtonController::isDimmed() const
{
    return m_checked && m_dimmed && m_dimmed();
}

QString SimpleToggleButtonController::accessibleNote() const
{
    return isDimmed() ? m_dimmedNote : QString();
}

void SimpleToggleButtonController::paintControl(QPainter *painter)
{
    const bool disabledColumn = !isEnabled() && m_picture.pixmap().width() > width();
    m_picture.drawRow(painter, currentRow(), disabledColumn ? 1 : 0, width());
    drawText(painter);
}

void SimpleToggleButtonController::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled()
        || !rect().contains(event->position().toPoint()))
        return;
    toggleByUser();
}

void SimpleToggleButtonController::toggleByUser()
{
    // Unlike the release-toggling button, toggled(bool) goes out before the
    // write, and the write takes the state as it is after the slots ran: the
    // solo logic may uncheck the button there (clearing every solo), and the
    // button must then write "off", not the state it was clicked to.
    m_checked = !m_checked;
    emit toggled(m_checked);
    update();
    writeParameter((m_checked != m_inverted) ? 1 : 0);
    ControlAccessibility::notifyCheckedChanged(this);
}

void SimpleToggleButtonController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void SimpleToggleButtonController::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void SimpleToggleButtonController::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

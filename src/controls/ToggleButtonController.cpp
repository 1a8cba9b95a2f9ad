/*
 * Keeps a button's checked state in step with mouse, keys, accessibility actions and the device,
 * and picks the picture row to match. A press only sets m_held; m_inside then follows the pointer,
 * and the release toggles if it is still inside. User gestures meet in toggleByUser(), which
 * writes the parameter, whereas setChecked() and onParameterChanged() change the state without
 * writing.
 */
#include "controls/ToggleButtonController.h"

#include "controls/ControlAccessibility.h"
#include "controls/SkinPixmaps.h"
#include "device/ParamChangeEvent.h"

#include <QMouseEvent>
#include <QPainter>

ToggleButtonController::ToggleButtonController(QWidget *parent, const QPoint &topLeft,
                                               const QString &imagePath, bool hasDisabledRow)
    : AbstractController(parent), m_picture(SkinPixmaps::pixmap(imagePath), hasDisabledRow)
{
    ControlAccessibility::install();
    // A tab stop; Space or Return presses it (AbstractController). A click
    // leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("ToggleButtonController"));
    setGeometry(QRect(topLeft, m_picture.widgetSize()));
}

void ToggleButtonController::setChecked(bool checked)
{
    const bool changed = checked != m_checked;
    // Assigned before the signal, so a slot that reads isChecked() sees the new state.
    m_checked = checked;
    if (changed) {
        emit toggled(m_checked);
        ControlAccessibility::notifyCheckedChanged(this);
    }
    update();
}

void ToggleButtonController::setText(const QString &text)
{
    m_text = text;
    update();
}

int ToggleButtonController::currentRow() const
{
    // Tested first, so a disabled button never looks pressed; without a disabled row it shows the
    // off row even when checked.
    if (!isEnabled())
        return m_picture.hasDisabledRow() ? ButtonPicture::kDisabled : ButtonPicture::kOff;
    if (m_held && m_inside)
        return ButtonPicture::kPressed;
    return m_checked ? ButtonPicture::kOn : ButtonPicture::kOff;
}

void ToggleButtonController::drawText(QPainter *painter)
{
    if (m_text.isEmpty())
        return;
    painter->setFont(font());
    painter->setPen(m_checked ? QColor(Qt::white) : QColor(Qt::gray));
    painter->drawText(rect(), Qt::AlignCenter, m_text);
}

void ToggleButtonController::paintControl(QPainter *painter)
{
    m_picture.drawRow(painter, currentRow());
    drawText(painter);
}

void ToggleButtonController::onParameterChanged(ParamChangeEvent *event)
{
    const bool wasBlocked = blockSignals(true);
    // When inverted, a report of 0 means checked: (0 != 0) != true is true. toggleByUser() writes
    // 0 for that same state, so an echoed write leaves it unchanged.
    const bool checked = ((event->value() != 0) != m_inverted);
    const bool changed = checked != m_checked;
    m_checked = checked;
    update();
    blockSignals(wasBlocked);
    if (changed)
        ControlAccessibility::notifyCheckedChanged(this);
}

void ToggleButtonController::toggleByUser()
{
    m_checked = !m_checked;
    update();
    writeParameter((m_checked != m_inverted) ? 1 : 0);
    emit toggled(m_checked);
    ControlAccessibility::notifyCheckedChanged(this);
}

void ToggleButtonController::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_inside = true;
    m_held = true;
    update();
    emit pressed();
}

void ToggleButtonController::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a quick pair as a double-click; handled as a press, it lets
    // both clicks toggle.
    mousePressEvent(event);
}

void ToggleButtonController::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_held)
        return;
    emit mouseDrag();
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_inside) {
        m_inside = inside;
        if (inside)
            emit entered();
        else
            emit leaved();
    }
    update();
}

void ToggleButtonController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_held)
        return;
    if (m_inside) {
        toggleByUser();
        emit clicked();
    }
    // Cleared only after toggled() and clicked(), so their slots still see isHeld() true;
    // released() comes last.
    m_held = false;
    update();
    emit released();
}

bool ToggleButtonController::accessiblePress()
{
    if (!isEnabled())
        return false;
    // This path has no pressed() or released() and leaves m_held alone.
    toggleByUser();
    emit clicked();
    return true;
}

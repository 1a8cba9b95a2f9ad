/*
 * Runs a press-and-release image button. The mouse handlers arm m_down on a left press, drop it
 * when the pointer leaves, and report a click only if it is still set at the release. currentRow
 * turns the enabled and armed state into the picture row that painting uses. An accessibility
 * press sends the same signals in the same order without touching m_down.
 */
#include "controls/PushButtonController.h"

#include "controls/ControlAccessibility.h"
#include "controls/SkinPixmaps.h"

#include <QMouseEvent>
#include <QPainter>

PushButtonController::PushButtonController(QWidget *parent, const QPoint &topLeft,
                                           const QString &imagePath, bool hasDisabledRow)
    : AbstractController(parent), m_picture(SkinPixmaps::pixmap(imagePath), hasDisabledRow)
{
    ControlAccessibility::install();
    // A tab stop; Space or Return presses it (AbstractController). A click
    // leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setObjectName(QStringLiteral("PushButtonController"));
    setGeometry(QRect(topLeft, m_picture.widgetSize()));
}

void PushButtonController::setText(const QString &text)
{
    m_text = text;
    update();
}

int PushButtonController::currentRow() const
{
    // Disabled wins over held. A picture without a disabled row shows its off row instead.
    if (!isEnabled())
        return m_picture.hasDisabledRow() ? ButtonPicture::kDisabled : ButtonPicture::kOff;
    return m_down ? ButtonPicture::kPressed : ButtonPicture::kOff;
}

void PushButtonController::paintControl(QPainter *painter)
{
    m_picture.drawRow(painter, currentRow());
    if (!m_text.isEmpty()) {
        painter->setFont(font());
        painter->drawText(rect(), Qt::AlignCenter, m_text);
    }
}

void PushButtonController::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled()
        || !rect().contains(event->position().toPoint()))
        return;
    m_down = true;
    update();
    emit pressed();
}

void PushButtonController::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Only a new press arms the button again, so coming back with the mouse still held does
    // nothing, and the release then sends neither released() nor clicked().
    if (m_down && !rect().contains(event->position().toPoint())) {
        m_down = false;
        update();
    }
}

void PushButtonController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled() || !m_down
        || !rect().contains(event->position().toPoint()))
        return;
    // Cleared before the signals go out, so a slot that asks isDown() or currentRow() already
    // finds the button up.
    m_down = false;
    emit released();
    emit clicked();
    emit clicked(this);
    update();
}

bool PushButtonController::accessiblePress()
{
    // False tells the caller that nothing was pressed; no signal has gone out.
    if (!isEnabled())
        return false;
    emit pressed();
    emit released();
    emit clicked();
    emit clicked(this);
    return true;
}

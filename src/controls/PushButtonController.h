/*
 * Joins a mouse-driven image widget with the accessibility interface, so that both routes end in
 * the same signals. The picture gives the widget its size and its rows, and m_down carries the
 * held state from the mouse handlers to painting.
 */
#pragma once

#include "controls/AccessibleControl.h"
#include "controls/ButtonPicture.h"
#include "device/AbstractController.h"

// A momentary image command button: pressed while held, clicked on a release
// over the button. Leaving the button while held disarms it.
class PushButtonController : public AbstractController, public AccessibleControl
{
    Q_OBJECT
public:
    PushButtonController(QWidget *parent, const QPoint &topLeft, const QString &imagePath,
                         bool hasDisabledRow = false);

    void setText(const QString &text);
    QString text() const { return m_text; }
    bool isDown() const { return m_down; }
    int currentRow() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleText() const override { return m_text; }
    bool accessiblePress() override;

signals:
    void clicked();
    // Follows clicked() for the same click and carries the sender, so one slot can serve several
    // buttons.
    void clicked(PushButtonController *btn);
    void pressed();
    void released();

protected:
    void paintControl(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Set by a left press inside the button, cleared by leaving it or by a left release inside.
    bool m_down = false;
    ButtonPicture m_picture;
    QString m_text;
};

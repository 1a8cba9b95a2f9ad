#pragma once

#include "controls/AccessibleControl.h"
#include "controls/ButtonPicture.h"
#include "device/AbstractController.h"

// A latching image button that toggles on release over the button. Bound to
// a parameter it writes (checked XOR inverted); device reports set it with
// its signals blocked, so they never reach the slots on toggled(bool).
class ToggleButtonController : public AbstractController, public AccessibleControl
{
    Q_OBJECT
    // Lets code that knows the button only as a QObject (the solo logic
    // clearing every solo) set the state without writing the parameter.
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
public:
    ToggleButtonController(QWidget *parent, const QPoint &topLeft, const QString &imagePath,
                           bool hasDisabledRow = false);

    // Sets the state without writing the parameter; emits toggled(bool) when
    // it changed.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    void setText(const QString &text);
    QString text() const { return m_text; }

    bool isHeld() const { return m_held; }
    bool isInside() const { return m_inside; }
    // The picture row the button shows now.
    virtual int currentRow() const;

    // A check box to readers unless its owner says otherwise (a page tab).
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    QAccessible::Role accessibleRole() const override { return m_accessibleRole; }
    QString accessibleText() const override { return m_text; }
    bool isAccessibleCheckable() const override { return true; }
    bool isAccessibleChecked() const override { return m_checked; }
    bool accessiblePress() override;

signals:
    void pressed();
    void released();
    void toggled(bool checked);
    void entered();
    void leaved();
    void clicked();
    void mouseDrag();

protected:
    void paintControl(QPainter *painter) override;
    void onParameterChanged(ParamChangeEvent *event) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Flips the state as a user gesture: repaints, writes, emits toggled.
    // Every input path (mouse, accessibility action) goes through here.
    virtual void toggleByUser();
    void drawText(QPainter *painter);

    bool m_checked = false;
    bool m_inverted = false;
    bool m_inside = false;
    bool m_held = false;
    ButtonPicture m_picture;
    QString m_text;
    QAccessible::Role m_accessibleRole = QAccessible::CheckBox;
};

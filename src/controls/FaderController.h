#pragma once

#include "controls/AccessibleControl.h"
#include "controls/SkinPixmaps.h"
#include "controls/StepEventHandler.h"
#include "device/AbstractController.h"

#include <QPixmap>

// The vertical level fader of a strip. Only the knob is drawn (the slot is
// part of the strip's background). With a device bound the knob follows the
// device's report, not the pointer; without one it follows the pointer.
class FaderController : public AbstractController, public AccessibleControl
{
    Q_OBJECT
public:
    enum MouseMode {
        kTouch = 0, // only a press on the knob grabs it
        kJump = 1,  // a press on the track centres the knob on the pointer
    };

    FaderController(QWidget *parent, const QRect &geometry, const QString &trackImagePath,
                    const QString &knobImagePath);

    // A value from the user interface: raises the channel activation flag of
    // an input mix fader first, writes when asked to, emits valueChanged.
    void setValue(int value, bool write = true);
    // The driver's default, written (Ctrl+click); nothing without one.
    void resetToDefault();
    int value() const { return m_value; }

    void setMouseMode(int mode) { m_mouseMode = mode == kJump ? kJump : kTouch; }
    int mouseMode() const { return m_mouseMode; }
    void setInverted(bool inverted);
    bool isInverted() const { return m_inverted; }
    void setLocalRange(int minimum, int maximum);
    // The device's range when bound and known, else the local one.
    void range(int &minimum, int &maximum) const;

    int knobPosition() const { return m_knobPosition; }
    int travel() const { return m_travel; }
    QSize knobSize() const { return SkinPixmaps::size(m_knob); }
    QRect knobRect() const;
    bool isDragging() const { return m_dragging; }
    bool isFineActive() const { return m_fineActive; }
    QString valueText() const { return m_valueText; }

    // Knob position of a value and value of a knob position, for the current
    // range, travel and direction.
    int positionOfValue(int value);
    int valueOfPosition(int position);

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    bool hasAccessibleValue() const override { return true; }
    int accessibleValue() const override { return m_value; }
    int accessibleMinimum() const override;
    int accessibleMaximum() const override;
    QString accessibleValueText() const override;
    void setAccessibleValue(int value) override { setValue(value, true); }

signals:
    void valueChanged(int value);
    void doubleClicked();

protected:
    void paintControl(QPainter *painter) override;
    void onParameterChanged(ParamChangeEvent *event) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void press(QMouseEvent *event);
    void fineDrag(QPoint point);
    void stepBy(int steps);
    void updateKnobPosition();
    void computeTravel();

    bool m_dragging = false;
    QPixmap m_track;
    QPixmap m_knob;
    int m_knobPosition = 0;
    int m_previousKnobPosition = 0;
    int m_travel = 0;
    int m_value = 0;
    int m_localMinimum = 0;
    int m_localMaximum = 127;
    int m_grabOffset = 0;
    bool m_inverted = true;
    double m_fineValue = 0.0;
    double m_fineStartValue = 0.0;
    int m_fineLastY = 0;
    QPoint m_fineAnchor;
    bool m_fineActive = false;
    QPoint m_shiftPressPoint{-1, -1};
    int m_mouseMode = kTouch;
    bool m_pressedOutsideKnob = false;
    StepEventHandler m_steps{this, StepEventHandler::WheelFocus::kWhenInside,
                             [this](int steps) { stepBy(steps); }};
    QString m_valueText;
};

#pragma once

#include "controls/WheelAccumulator.h"

#include <QColor>
#include <QWidget>

#include <cstdint>

class FxParamModel;

// A rotary knob bound to one effect parameter. Drag up or down (Shift alone
// for fine steps), turn the wheel, or use the arrow and page keys; Ctrl alone
// with a click sets the device's default. The knob writes the device and
// shows what the device then holds.
class FxKnob : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int value READ value)
    Q_PROPERTY(double pointerAngle READ pointerAngle)

public:
    static constexpr double kSweep = 300.0; // degrees from minimum to maximum

    FxKnob(FxParamModel &model, uint16_t id, const QString &caption, QWidget *parent = nullptr);

    uint16_t paramId() const { return m_id; }
    int value() const;
    void setAccent(const QColor &accent);
    // The pointer's angle from the minimum position, 0 .. kSweep.
    double pointerAngle() const;

    QSize sizeHint() const override { return {44, 56}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(int steps);

    FxParamModel &m_model;
    uint16_t m_id;
    QString m_caption;
    QColor m_accent;
    bool m_dragging = false;
    double m_dragLastY = 0;
    double m_dragSteps = 0; // part of a step not yet applied
    WheelAccumulator m_wheel;
};

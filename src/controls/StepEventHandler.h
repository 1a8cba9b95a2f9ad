#pragma once

#include "controls/WheelAccumulator.h"

#include <functional>
#include <optional>

class QKeyEvent;
class QWheelEvent;
class QWidget;

// The wheel and key handling that the dial, the fader and the text slider
// share: a wheel notch (120 units of delta, gathered across high-resolution
// events) or an arrow key is a single step, Page Up and Page Down a page,
// Home and End the ends of the range. The
// control owns one and says what a step does, so it keeps its own direction
// and range (an upright fader turns the steps round).
class StepEventHandler
{
public:
    // The keys that step, and by how much.
    struct Keys {
        int single = 1;          // Up raises, Down lowers
        int page = 10;           // Page Up raises, Page Down lowers
        bool horizontal = false; // Right raises and Left lowers as well
    };

    // Which wheel events give the control the keyboard focus.
    enum class WheelFocus {
        kWhenInside, // those with the pointer over the control
        kAlways,     // every one an enabled control receives
    };

    using StepFunction = std::function<void(int steps)>;

    StepEventHandler(QWidget *control, WheelFocus focus, StepFunction stepBy);

    // Ignores the event when the control is disabled and takes it otherwise;
    // with the pointer over the control the vertical delta is gathered and
    // the whole steps it completes are stepped.
    void wheelEvent(QWheelEvent *event);

    // Steps and takes the event for a key that steps; false for any other
    // key, which the control passes on as it sees fit. Without keys given,
    // those of a level: single steps of 1, pages of 10, no Left and Right.
    bool keyPressEvent(QKeyEvent *event);
    bool keyPressEvent(QKeyEvent *event, const Keys &keys);

private:
    static constexpr int kToEnd = 1 << 20;
    // The steps a key moves the value; none for a key that does not step.
    static std::optional<int> keySteps(int key, const Keys &keys);

    QWidget *m_control;
    WheelFocus m_focus;
    StepFunction m_stepBy;
    WheelAccumulator m_wheel;
};

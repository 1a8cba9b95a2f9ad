#pragma once

#include <QPoint>
#include <QPointer>

class QWidget;

// Hides the pointer over a widget for a relative drag and gives it back where
// the drag began. The pointer is always given back: on release, and also when
// the widget is hidden, disabled or destroyed in the middle of a drag.
class PointerCapture
{
public:
    PointerCapture() = default;
    ~PointerCapture();
    PointerCapture(const PointerCapture &) = delete;
    PointerCapture &operator=(const PointerCapture &) = delete;

    // Blanks the widget's cursor and remembers where the pointer is.
    void capture(QWidget *widget, QPoint globalPosition);
    // Moves the system pointer to a global position unless `current` is
    // already there. Returns whether it moved the pointer.
    static bool warp(QPoint target, QPoint current);
    // Moves the pointer back to the remembered position (unless it is already
    // there) and restores the cursor. Does nothing when not captured.
    void release(QPoint currentGlobalPosition);
    void release();

    bool isCaptured() const { return m_captured; }
    QPoint savedGlobalPosition() const { return m_savedGlobal; }

private:
    QPointer<QWidget> m_widget;
    QPoint m_savedGlobal;
    bool m_captured = false;
};

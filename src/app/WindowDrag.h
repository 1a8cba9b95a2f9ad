#pragma once

#include <QPoint>

class QWidget;

// Moves a frameless top-level window by a left-button drag on its background. Where the
// compositor places the windows (Wayland: a client cannot move its own window), the press
// hands the move to the compositor; elsewhere, or when the compositor declines, the
// window follows the pointer.
class WindowDrag
{
public:
    // At the left press: `pressInWindow` is the pressed point in `window`'s coordinates.
    void press(QWidget *window, const QPoint &pressInWindow);
    // At each move with the left button held: keeps the pressed point under the pointer
    // (nothing while the compositor moves the window).
    void follow(QWidget *window, const QPoint &globalPointer) const;
    void release() { m_following = false; }
    // True while the window follows the pointer by hand.
    bool isFollowing() const { return m_following; }

    // Whether moves go to the compositor: on Wayland, unless a test decides.
    static bool compositorMoves();
    static void setCompositorMovesForTest(int moves); // 1 yes, 0 no, -1 by the platform

private:
    QPoint m_pressInWindow;
    bool m_following = false;
};

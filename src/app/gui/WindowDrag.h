#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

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
    // (nothing while the compositor moves the window), as far as the window's bar stays
    // on a screen.
    void follow(QWidget *window, const QPoint &globalPointer) const;
    void release() { m_following = false; }
    // True while the window follows the pointer by hand.
    bool isFollowing() const { return m_following; }

    // The top rows of every frameless window that hold its tool bar.
    static constexpr int kBarHeight = 32;
    // Where a window of `size` dragged to `wanted` goes so that its top kBarHeight rows lie
    // whole on one of `areas` (available screen areas): the area that holds the bar's
    // middle, else the nearest one. `wanted` when there are no areas.
    static QPoint barOnScreen(const QPoint &wanted, const QSize &size, const QList<QRect> &areas);

    // Whether moves go to the compositor: on Wayland, unless a test decides.
    static bool compositorMoves();
    static void setCompositorMovesForTest(int moves); // 1 yes, 0 no, -1 by the platform

private:
    QPoint m_pressInWindow;
    bool m_following = false;
};

#pragma once

#include <QSize>
#include <QString>

// The zoom the editor opens at, applied once the application object exists
// and before the first window: the chosen step (or, when none is stored, the
// step nearest the screen's own scale), stepped down until the largest view
// fits into the screen's available area. It sets the toolkit's process-wide
// scale factor, so every window follows (main window, effect editors,
// dialogs, message boxes), and pictures come from the sharp 2x set above
// 100 %.
class ZoomStart
{
public:
    struct State {
        int chosen = 100;        // what the user asked for
        int applied = 100;       // what the window opens at
        int screenDefault = 100; // the step nearest the screen's own scale
        QSize available;         // the screen's available area, in its pixels
    };

    // The largest window of the editor in its own pixels (the mixer with
    // sixteen channels or more, the setup and about views).
    static QSize largestWindow();

    // Applies the zoom; call after QApplication and before any window.
    static State apply();
    // What apply() found (defaults before it ran).
    static const State &state();
    // The state's chosen step and screen, naming the "does not fit" notice.
    static QString noticeKey(const State &state);
};

#pragma once

#include <QString>

// Raises the first instance's main window from a second, non-GUI process: on
// X11 it asks the window manager (EWMH _NET_ACTIVE_WINDOW, which also restores
// a minimised window) to activate the top-level window with the given title,
// preferring one that belongs to `processId`. Without an X display or a window
// manager that lists its windows, nothing can be done from outside.
class FirstWindowRaiser
{
public:
    // True when an activation request was sent.
    static bool raise(const QString &title, qint64 processId);
};

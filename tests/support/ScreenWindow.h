#pragma once

#include <QRect>
#include <QString>

// A top-level window on the X display, as xdotool reports it.
struct ScreenWindow {
    QString id;
    QRect rect;
};

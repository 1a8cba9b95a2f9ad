#pragma once

#include <QList>
#include <QPoint>

// The setup values the settings file carries besides the scenes. The area
// manager fills them before the file is written and applies them after it was
// read; the effect editor windows keep their positions here.
struct SettingValues {
    static constexpr QPoint kNoPosition{-1, -1};

    int viewMode = 3;         // "View" "mode" (the digital layout; read back, not applied)
    int outCh = 0;            // "View" "outCh"
    int knob = 0;             // "MouseControl" "Knob"
    int slider = 0;           // "MouseControl" "Slider"
    int digitalModeValue = 0; // "Layout" "DigitalMode" (parameter 77)
    int fsIndex = 0;          // "Layout" "fs"
    QList<QPoint> fxWindowPositions{kNoPosition}; // entry 0 is "FX0" "x", "y" (written only)
    QPoint reverbWindowPos = kNoPosition;         // "OrbZ" "x", "y"

    bool operator==(const SettingValues &) const = default;
};

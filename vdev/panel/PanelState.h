#pragma once

#include <QMetaType>

#include <array>

// What the control panel shows of the virtual KX460, as read from the daemon.
struct PanelState {
    static constexpr int kPhantomGroups = 4;

    bool plugged = false;
    int sampleRate = 0;
    std::array<bool, kPhantomGroups> phantom{};

    bool operator==(const PanelState &) const = default;
};

Q_DECLARE_METATYPE(PanelState)

#pragma once

#include "mixer/NameBook.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// One slot of the scene memory: the device's mixer state (an opaque block of
// the driver's), the mute and solo logic's saved mute matrix, the per-channel
// effect insert points and types, and three numbers that only travel through
// scene files, and the channel and mix names stored with the scene (none
// in entries from files without them). The blocks are value members, so a copy of an entry copies
// them. `stateSize` always equals `state.size()`; 0 marks an empty slot.
struct SceneEntry {
    // Slots: 0 the initial data, 1..20 the user's scenes, 21 the current data
    // read from a file.
    static constexpr int kSlots = 22;
    static constexpr int kInitialData = 0;
    static constexpr int kFirstScene = 1;
    static constexpr int kLastScene = 20;
    static constexpr int kCurrentData = 21;

    static constexpr int kAbsent = -1; // io, chStripPatch, extFx
    static constexpr int kMuteChannels = 30;
    static constexpr int kMuteMixes = 4;
    static constexpr int kMuteBytes = kMuteChannels * kMuteMixes;
    static constexpr int kFxChannels = 28;

    static QString emptyName() { return QStringLiteral("---"); }
    static bool isSlot(int i) { return i >= 0 && i < kSlots; }

    // An empty entry for slot `index`.
    static SceneEntry empty(int index);

    bool isEmpty() const { return stateSize == 0; }
    bool hasMuteMatrix() const { return !mutes.isEmpty(); }
    bool hasFxInsPoints() const { return !fxInsPoints.isEmpty(); }
    bool hasFxTypes() const { return !fxTypes.isEmpty(); }

    bool operator==(const SceneEntry &) const = default;

    int index = 0;
    QString name = emptyName();
    int stateSize = 0;
    QByteArray state;
    int io = kAbsent;
    int chStripPatch = kAbsent;
    int extFx = kAbsent;
    int muteChannels = 0;    // entries per mix: 30 with a matrix, 0 without
    int muteMixes = 0;       // mixes: 4 with a matrix, 0 without
    QByteArray mutes;        // muteChannels * muteMixes bytes, mix-major
    QByteArray fxInsPoints;  // fxInsPointCount bytes
    QByteArray fxTypes;      // fxTypeCount bytes
    int fxInsPointCount = 0; // 28 with bytes, 0 without
    int fxTypeCount = 0;     // 28 with bytes, 0 without
    std::optional<NameBook> names;
};

using SceneList = std::array<SceneEntry, SceneEntry::kSlots>;

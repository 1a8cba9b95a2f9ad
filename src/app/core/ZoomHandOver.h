#pragma once

#include <QByteArray>

// What the window shows, carried over the restart in place that a zoom change
// takes: the view, the channel in the channel-strip effect editor and whether
// the reverb editor is open. It travels in the environment of the restarted
// process, which takes it back once.
struct ZoomHandOver {
    static constexpr char kEnvironment[] = "KX460_ZOOM_HANDOVER";
    static constexpr int kViewTypes = 4;

    int viewType = 0;
    int effectChannel = -1; // -1: no channel-strip editor open
    bool reverbOpen = false;

    QByteArray encode() const;
    // Unknown or out-of-range parts keep their defaults.
    static ZoomHandOver decode(const QByteArray &text);

    // For the next start of this process image.
    void putInEnvironment() const;
    // The hand-over the previous image left, removed from the environment so
    // that no program started later inherits it; false when there was none.
    static bool takeFromEnvironment(ZoomHandOver *handOver);

    bool operator==(const ZoomHandOver &other) const
    {
        return viewType == other.viewType && effectChannel == other.effectChannel
            && reverbOpen == other.reverbOpen;
    }
};

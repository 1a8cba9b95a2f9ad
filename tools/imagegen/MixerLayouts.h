#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The input channels each digital layout shows, strip slot by strip slot, with their names
// and the port they come from; the name bars and meter overviews are lettered from this.
class MixerLayouts
{
public:
    static constexpr int kLayoutCount = 8;
    static constexpr int kSlotCount = 24;
    static constexpr int kStripPitch = 51;

    // Channel index shown at a strip slot, or -1.
    static int channelAt(int layout, int slot);
    // Number of strips a layout shows (slots before the first -1).
    static int stripCount(int layout);

    static QString channelName(int channel);
    // The port a channel belongs to ("ANALOG", "ADAT A", "S/PDIF A", ...).
    static QString portName(int channel);
    static QColor portColour(int channel);
};

#pragma once

#include <QString>
#include <QtGlobal>

// One device parameter that remote clients may read and write, under an
// address in the user's words ("/mix/2/input/ANLG1/fader").
struct RemoteParam {
    enum class Kind {
        Fader,  // 0..127, the driver's text is the level in dB
        Pan,    // -16..16
        Mute,   // 1 muted, 0 sounding: the inverse of the device's on switch
        Solo,   // 1 soloed; written through the mute and solo logic
        Level,  // a send or return level, 0..127 like a fader
        Source, // a selection such as a headphone output's mix
        // 1 while the mute and solo logic keeps the entry off because other
        // entries of the mix are soloed; read-only, no device address of its own
        Silenced,
    };

    QString address;
    quint16 id = 0;
    quint16 channel = 0;
    Kind kind = Kind::Fader;
    int mix = -1;          // 0..3 for per-mix parameters, else -1
    int channelIndex = -1; // mixer channel index (0..27 inputs, 28 DAW, 30 master), else -1

    // True for the kinds whose value clients read as a level in dB.
    bool isLevel() const { return kind == Kind::Fader || kind == Kind::Level; }
    // True for the kinds that follow a device parameter of their own.
    bool isDeviceParam() const { return kind != Kind::Silenced; }
};

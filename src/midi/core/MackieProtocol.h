#pragma once

#include "midi/MidiMessage.h"

#include <QByteArray>
#include <QString>

// The Mackie Control surface protocol, both ways, without state: what a
// surface's message means, and the bytes that set its faders, lights, rings,
// scribble strip and meters. Strips are 0..7; the master fader is strip 8.
class MackieProtocol
{
public:
    static constexpr int kStrips = 8;
    static constexpr int kMasterStrip = 8;
    static constexpr int kFaderMax = 16383; // 14-bit pitch bend
    static constexpr int kStripChars = 7;   // scribble strip cells per strip and row
    static constexpr int kRingPositions = 11;
    static constexpr int kMeterTop = 12; // the highest meter segment

    // Button notes (a press is note-on with velocity 127, a release velocity 0).
    enum Note : quint8 {
        kRec = 0x00,    // + strip
        kSolo = 0x08,   // + strip
        kMute = 0x10,   // + strip
        kSelect = 0x18, // + strip
        kVPotPush = 0x20,
        kBankLeft = 0x2E,
        kBankRight = 0x2F,
        kChannelLeft = 0x30,
        kChannelRight = 0x31,
        kFunction1 = 0x36,  // F1..F8 are 0x36..0x3D
        kFaderTouch = 0x68, // + strip; the master fader's is 0x70
    };

    struct Input {
        enum class Type { None, Fader, Touch, VPot, Button };
        Type type = Type::None;
        int strip = -1;       // Fader, Touch, VPot: 0..7, or 8 for the master fader
        int value = 0;        // Fader: 0..16383; VPot: signed ticks (clockwise positive)
        int note = -1;        // Button: the note number
        bool pressed = false; // Button, Touch
    };

    // What a message from the surface means. Anything the protocol does not
    // define (other channels' controls, notes above 0x77) is Type::None.
    static Input decode(const MidiMessage &message);

    static QByteArray fader(int strip, int value14);
    static QByteArray light(int note, bool on);
    // The ring of a V-pot: position 0 (dark) .. 11, in the boost/cut mode
    // that lights from the centre, as a pan reads.
    static QByteArray ring(int strip, int position, bool spread = false);
    // One strip's cells of the scribble strip's upper (row 0) or lower row,
    // padded or cut to seven characters (non-ASCII becomes '?').
    static QByteArray scribble(int strip, int row, const QString &text);
    // A meter segment 0..12 (0 dark), or with clip the overload light.
    static QByteArray meter(int strip, int level, bool clip = false);

    // 0..max of a device value onto the 14-bit fader and back (rounded, so a
    // value goes there and back unchanged).
    static int toFader(int value, int min, int max);
    static int fromFader(int value14, int min, int max);
    // A pan of min..max onto ring positions 1..11 (centre 6).
    static int ringPosition(int value, int min, int max);
    // A meter word (round(8192 + 102.4 dBFS), 32768 added on clipping) onto
    // a segment 0..12: one segment each 5 dB from -60 dBFS up to 0.
    static int meterLevel(quint32 word);
    static bool meterClips(quint32 word) { return (word & 0x8000u) != 0; }
};

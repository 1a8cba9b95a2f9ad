#pragma once

#include <QByteArray>
#include <QtGlobal>

// One channel message as it comes from a port: the status byte (kind in the
// high nibble, channel in the low one) and up to two data bytes. System
// exclusive and real-time messages are not channel messages and never reach
// the parsers (the port drops them on input).
struct MidiMessage {
    enum Kind : quint8 {
        NoteOff = 0x80,
        NoteOn = 0x90,
        PolyPressure = 0xA0,
        ControlChange = 0xB0,
        ProgramChange = 0xC0,
        ChannelPressure = 0xD0,
        PitchBend = 0xE0,
    };

    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;

    quint8 kind() const { return quint8(status & 0xF0); }
    int channel() const { return status & 0x0F; }
    // A note-on with velocity 0 is a note-off.
    bool isNoteOn() const { return kind() == NoteOn && data2 != 0; }
    bool isNoteOff() const { return kind() == NoteOff || (kind() == NoteOn && data2 == 0); }
    // The 14-bit value of a pitch bend (LSB first on the wire).
    int pitchBend() const { return (int(data2) << 7) | data1; }

    // A well-formed channel message of 2 or 3 bytes, or an invalid one
    // (status 0) for anything else: running status, system messages, data
    // bytes above 127, the wrong length.
    static MidiMessage parse(const QByteArray &bytes);
    bool isValid() const { return status >= 0x80 && status < 0xF0; }
    QByteArray bytes() const;
};

/*
 * Translates between MIDI messages and the controls of a mixing surface, keeping nothing between
 * calls. decode() sorts an incoming message into one Input, whose type tells which other fields
 * count. The builders go the other way and clamp, mask or replace what does not fit, so an
 * out-of-range strip or level still gives a well-formed message. The scaling functions at the end
 * turn device values into the fader, ring and meter steps those builders take.
 */
#include "midi/MackieProtocol.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr quint8 kSysExHeader[] = {0xF0, 0x00, 0x00, 0x66, 0x14};
constexpr quint8 kScribbleCommand = 0x12;
constexpr int kRowCells = 56;
constexpr quint8 kRingBase = 0x30;
constexpr quint8 kVPotBase = 0x10;
constexpr quint8 kMasterTouch = 0x70;

// Rounds to the nearest whole number, halves upwards, by adding half the divisor first: 819150 /
// 100 becomes (1638300 + 100) / 200 = 8192. That holds for a numerator of zero or more and a
// positive divisor, which the callers ensure by clamping and by leaving early on an empty range.
int roundDiv(long long numerator, long long denominator)
{
    return int((2 * numerator + denominator) / (2 * denominator));
}

} // namespace

MackieProtocol::Input MackieProtocol::decode(const MidiMessage &message)
{
    Input input;
    if (!message.isValid())
        return input;
    switch (message.kind()) {
    case MidiMessage::PitchBend:
        if (message.channel() > kMasterStrip)
            return input;
        input.type = Input::Type::Fader;
        input.strip = message.channel();
        input.value = message.pitchBend();
        return input;
    case MidiMessage::ControlChange:
        // V-pot turns: CC 16..23 on channel 1, bit 6 the direction, the rest ticks.
        if (message.channel() != 0 || message.data1 < kVPotBase
            || message.data1 >= kVPotBase + kStrips)
            return input;
        input.type = Input::Type::VPot;
        input.strip = message.data1 - kVPotBase;
        // 0x03 gives 3 and 0x43 gives -3; 0x00 and 0x40 carry no ticks and end up as None below.
        input.value = (message.data2 & 0x40) ? -(message.data2 & 0x3F) : (message.data2 & 0x3F);
        if (input.value == 0)
            input.type = Input::Type::None;
        return input;
    case MidiMessage::NoteOn:
    case MidiMessage::NoteOff: {
        if (message.channel() != 0)
            return input;
        const bool pressed = message.isNoteOn();
        const int note = message.data1;
        // Touch notes are tested first, so the button branch can take whatever lies below 0x68;
        // notes from 0x71 up stay None.
        if (note >= kFaderTouch && note < kFaderTouch + kStrips) {
            input.type = Input::Type::Touch;
            input.strip = note - kFaderTouch;
        } else if (note == kMasterTouch) {
            input.type = Input::Type::Touch;
            input.strip = kMasterStrip;
        } else if (note < kFaderTouch) {
            input.type = Input::Type::Button;
            input.note = note;
        } else {
            return input;
        }
        input.pressed = pressed;
        return input;
    }
    default:
        return input;
    }
}

QByteArray MackieProtocol::fader(int strip, int value14)
{
    value14 = std::clamp(value14, 0, kFaderMax);
    MidiMessage message;
    // The channel bits of the status byte select the strip. The value goes out low seven bits
    // first: 8192 is sent as 0x00, 0x40.
    message.status = quint8(MidiMessage::PitchBend | std::clamp(strip, 0, kMasterStrip));
    message.data1 = quint8(value14 & 0x7F);
    message.data2 = quint8(value14 >> 7);
    return message.bytes();
}

QByteArray MackieProtocol::light(int note, bool on)
{
    MidiMessage message;
    message.status = MidiMessage::NoteOn;
    message.data1 = quint8(note & 0x7F);
    message.data2 = on ? 0x7F : 0x00;
    return message.bytes();
}

QByteArray MackieProtocol::ring(int strip, int position, bool spread)
{
    // Mode 1 (boost/cut) lights from the centre; mode 3 (spread) both ways.
    const int mode = spread ? 3 : 1;
    MidiMessage message;
    message.status = MidiMessage::ControlChange;
    message.data1 = quint8(kRingBase + std::clamp(strip, 0, kStrips - 1));
    // The mode sits above the position: position 6 is 0x16 from the centre and 0x36 spread.
    message.data2 = quint8((mode << 4) | std::clamp(position, 0, kRingPositions));
    return message.bytes();
}

QByteArray MackieProtocol::scribble(int strip, int row, const QString &text)
{
    QByteArray out(reinterpret_cast<const char *>(kSysExHeader), sizeof kSysExHeader);
    out.append(char(kScribbleCommand));
    // The cell offset runs through the upper row, then the lower: row 1, strip 2 starts at 56 + 14
    // = 70.
    out.append(
        char(std::clamp(row, 0, 1) * kRowCells + std::clamp(strip, 0, kStrips - 1) * kStripChars));
    for (int i = 0; i < kStripChars; ++i) {
        const QChar c = i < text.size() ? text.at(i) : QLatin1Char(' ');
        const ushort code = c.unicode();
        // Bytes inside a SysEx message must stay below 0x80, or they would be read as status
        // bytes.
        out.append(code >= 0x20 && code < 0x7F ? char(code) : '?');
    }
    out.append(char(0xF7));
    return out;
}

QByteArray MackieProtocol::meter(int strip, int level, bool clip)
{
    MidiMessage message;
    message.status = MidiMessage::ChannelPressure;
    // Clipping replaces the level in the low four bits: strip 3 at level 7 is 0x37, clipped 0x3E.
    const int low = clip ? 0x0E : std::clamp(level, 0, kMeterTop);
    message.data1 = quint8((std::clamp(strip, 0, kStrips - 1) << 4) | low);
    return message.bytes();
}

int MackieProtocol::toFader(int value, int min, int max)
{
    if (max <= min)
        return 0;
    value = std::clamp(value, min, max);
    return roundDiv(static_cast<long long>(value - min) * kFaderMax, max - min);
}

int MackieProtocol::fromFader(int value14, int min, int max)
{
    if (max <= min)
        return min;
    value14 = std::clamp(value14, 0, kFaderMax);
    return min + roundDiv(static_cast<long long>(value14) * (max - min), kFaderMax);
}

int MackieProtocol::ringPosition(int value, int min, int max)
{
    if (max <= min)
        return 6;
    value = std::clamp(value, min, max);
    // For a pan of -50..50, value 0 gives 50 * 10 / 100 = 5, plus 1 = 6, the centre.
    return 1 + roundDiv(static_cast<long long>(value - min) * (kRingPositions - 1), max - min);
}

int MackieProtocol::meterLevel(quint32 word)
{
    const quint32 level = word & 0x7FFFu;
    if (level == 0)
        return 0;
    const double dbfs = (double(level) - 8192.0) / 102.4;
    if (dbfs < -60.0)
        return 0;
    // A level of 5000 is about -31.2 dBFS, so floor(28.8 / 5) + 1 = 6. Exactly 0 dBFS would give
    // 13, hence the upper clamp.
    return std::clamp(1 + int(std::floor((dbfs + 60.0) / 5.0)), 1, kMeterTop);
}

#pragma once

#include <QString>
#include <QtGlobal>

// One learned pair: a controller's knob, fader or key and the device
// parameter it drives.
struct MidiLearnBinding {
    enum class Source {
        Cc7,           // a control change, 0..127 over the parameter's range
        Cc14,          // a control change 0..31 with its fine part at +32
        NoteToggle,    // each press flips the switch
        NoteMomentary, // the switch is flipped while the key is held
    };

    Source source = Source::Cc7;
    int midiChannel = 0; // 0..15
    int number = 0;      // controller or note number 0..127
    quint16 id = 0;
    quint16 channel = 0;

    bool isNote() const { return source == Source::NoteToggle || source == Source::NoteMomentary; }
    bool sameSource(const MidiLearnBinding &other) const
    {
        return isNote() == other.isNote() && midiChannel == other.midiChannel
            && number == other.number;
    }
    bool sameTarget(const MidiLearnBinding &other) const
    {
        return id == other.id && channel == other.channel;
    }

    // The form kept in the preferences: "cc7 1 7 16 0" (kind, MIDI channel
    // 1..16, number, parameter id, parameter channel). fromText() answers
    // false for anything else, leaving `out` alone.
    QString toText() const;
    static bool fromText(const QString &text, MidiLearnBinding &out);
    // "CC 7 (ch 1)", "CC 1+33 (ch 1)", "Note 36 toggle (ch 10)".
    QString sourceText() const;
    // The parameter in a user's words: "ANLG 1 fader (MIX 1)", "Master reverb time".
    QString targetText() const;
};

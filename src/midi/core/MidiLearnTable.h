#pragma once

#include "midi/MidiLearnBinding.h"
#include "midi/MidiMessage.h"

#include <QList>
#include <QObject>

#include <array>

class MidiWritePath;

// The learned pairs, the learning itself and what a learned controller does.
//
// learn() arms the table for one parameter: the next control change or note
// becomes its binding (a control change 0..31 followed at once by its fine
// part 32..63 becomes a 14-bit pair). Otherwise each message drives the
// parameters bound to it: a control change spreads 0..127 (or 0..16383) over
// the parameter's range, a key flips a switch, for as long as it is held when
// the binding is momentary. A source drives one parameter: learning it again
// moves it.
class MidiLearnTable : public QObject
{
    Q_OBJECT

public:
    // How long after a learned control change its fine part may follow.
    static constexpr qint64 kFinePartMs = 500;

    explicit MidiLearnTable(QObject *parent = nullptr);

    const QList<MidiLearnBinding> &bindings() const { return m_bindings; }
    void setBindings(const QList<MidiLearnBinding> &bindings);
    void remove(int row);
    void clear();

    void learn(quint16 id, quint16 channel, bool momentary = false);
    void cancelLearn();
    bool isLearning() const { return m_learning; }

    // Learns from or acts on one message; writes go through `writer`.
    void handle(const MidiMessage &message, MidiWritePath &writer, qint64 nowMs);

signals:
    void changed();
    void learned(int row);
    // Learning began or ended (learned, or cancelled).
    void learningChanged(bool learning);

private:
    void learnFrom(const MidiMessage &message, qint64 nowMs);
    int put(const MidiLearnBinding &binding);
    void drive(int row, const MidiMessage &message, MidiWritePath &writer);

    QList<MidiLearnBinding> m_bindings;
    bool m_learning = false;
    bool m_momentary = false;
    quint16 m_id = 0;
    quint16 m_channel = 0;
    // The row just learned from a coarse control change, and when.
    int m_coarseRow = -1;
    qint64 m_coarseMs = 0;
    // Coarse parts of 14-bit pairs, per MIDI channel and controller 0..31.
    std::array<std::array<quint8, 32>, 16> m_coarse{};
    // The values momentary keys put back when let go, per binding row.
    QList<int> m_heldFrom;
};

/*
 * Keeps the learned bindings and turns incoming messages into parameter writes. handle() is the
 * entry: it first settles whether a freshly learned control change grows into a 14-bit pair, then
 * either lets learnFrom() make a binding or passes the message to drive() for each matching row.
 * m_heldFrom runs parallel to m_bindings, so rows must be added and removed in both. m_coarseRow
 * is an index too and is reset whenever rows go away.
 */
#include "midi/MidiLearnTable.h"

#include "midi/MidiWritePath.h"

#include <limits>

namespace {

constexpr int kFineOffset = 32;
// Marks a momentary row whose key is up. 0 would not do, as it is a value a switch can have.
constexpr int kNotHeld = std::numeric_limits<int>::min();

// Maps 0..top onto min..max, rounded to the nearest step by adding half the divisor; both ends are
// met exactly. 64 of 127 over 0..100 gives (12800 + 127) / 254 = 50. The long long keeps the
// product from overflowing for wide ranges.
int scale(int value, int top, int min, int max)
{
    const long long span = static_cast<long long>(max) - min;
    return min + int((2LL * value * span + top) / (2LL * top));
}

} // namespace

MidiLearnTable::MidiLearnTable(QObject *parent) : QObject(parent) {}

void MidiLearnTable::setBindings(const QList<MidiLearnBinding> &bindings)
{
    m_bindings.clear();
    // Going through put() lets a later binding replace an earlier one of the same source, so the
    // table may end up shorter than the list.
    for (const MidiLearnBinding &binding : bindings)
        put(binding);
    // Replaces the whole list, including what put() has just appended, so that it matches the rows
    // again.
    m_heldFrom = QList<int>(m_bindings.size(), kNotHeld);
    m_coarseRow = -1;
    emit changed();
}

void MidiLearnTable::remove(int row)
{
    if (row < 0 || row >= m_bindings.size())
        return;
    m_bindings.removeAt(row);
    m_heldFrom.removeAt(row);
    // The rows after the removed one have moved up, so the remembered index may no longer fit.
    m_coarseRow = -1;
    emit changed();
}

void MidiLearnTable::clear()
{
    m_bindings.clear();
    m_heldFrom.clear();
    m_coarseRow = -1;
    emit changed();
}

// A call while already learning simply changes the target; the next usable message goes to the
// latest parameter.
void MidiLearnTable::learn(quint16 id, quint16 channel, bool momentary)
{
    m_learning = true;
    m_momentary = momentary;
    m_id = id;
    m_channel = channel;
    emit learningChanged(true);
}

void MidiLearnTable::cancelLearn()
{
    if (!m_learning)
        return;
    m_learning = false;
    emit learningChanged(false);
}

// Returns the row used. The same source keeps its row and gets the new target; Cc7 and Cc14 on one
// number count as the same source, and so do both note kinds.
int MidiLearnTable::put(const MidiLearnBinding &binding)
{
    for (int row = 0; row < m_bindings.size(); ++row) {
        if (m_bindings.at(row).sameSource(binding)) {
            m_bindings[row] = binding;
            return row;
        }
    }
    m_bindings.append(binding);
    m_heldFrom.append(kNotHeld);
    return int(m_bindings.size()) - 1;
}

void MidiLearnTable::learnFrom(const MidiMessage &message, qint64 nowMs)
{
    MidiLearnBinding binding;
    binding.midiChannel = message.channel();
    binding.number = message.data1;
    binding.id = m_id;
    binding.channel = m_channel;
    if (message.kind() == MidiMessage::ControlChange) {
        binding.source = MidiLearnBinding::Source::Cc7;
    } else if (message.isNoteOn()) {
        binding.source = m_momentary ? MidiLearnBinding::Source::NoteMomentary
                                     : MidiLearnBinding::Source::NoteToggle;
    } else {
        // Returns before m_learning is cleared, so the table goes on waiting.
        return; // pitch bends, note-offs and the rest teach nothing
    }
    // Cleared before the signals, so a slot that asks isLearning() gets the new state.
    m_learning = false;
    emit learningChanged(false);
    const int row = put(binding);
    // Only controllers 0..31 can have a fine part; any other binding leaves no row waiting for
    // one.
    m_coarseRow =
        binding.source == MidiLearnBinding::Source::Cc7 && binding.number < kFineOffset ? row : -1;
    m_coarseMs = nowMs;
    emit changed();
    emit learned(row);
}

void MidiLearnTable::handle(const MidiMessage &message, MidiWritePath &writer, qint64 nowMs)
{
    if (!message.isValid())
        return;
    const bool cc = message.kind() == MidiMessage::ControlChange;
    // With controller 1 learned at 1000 ms, controller 33 on the same channel up to 1500 ms makes
    // the row a pair. Other messages within that time leave the row waiting; the first control
    // change after it ends the wait.
    if (cc && m_coarseRow >= 0 && m_coarseRow < m_bindings.size()) {
        MidiLearnBinding &coarse = m_bindings[m_coarseRow];
        if (nowMs - m_coarseMs <= kFinePartMs && message.channel() == coarse.midiChannel
            && message.data1 == coarse.number + kFineOffset) {
            coarse.source = MidiLearnBinding::Source::Cc14;
            m_coarseRow = -1;
            emit changed();
        } else if (nowMs - m_coarseMs > kFinePartMs) {
            m_coarseRow = -1;
        }
    }
    if (m_learning) {
        learnFrom(message, nowMs);
        return;
    }
    // Stored for bound and unbound controllers alike, and before the loop, because drive() reads
    // the coarse part from here even when the message is the coarse part itself. The test also
    // keeps the index inside the 32 entries.
    if (cc && message.data1 < kFineOffset)
        m_coarse[size_t(message.channel())][message.data1] = message.data2;
    for (int row = 0; row < m_bindings.size(); ++row) {
        const MidiLearnBinding &binding = m_bindings.at(row);
        if (binding.midiChannel != message.channel())
            continue;
        if (binding.isNote()) {
            // Other kinds must be kept out: poly pressure carries a note number in data1 as well.
            const bool key = message.isNoteOn() || message.isNoteOff();
            if (key && message.data1 == binding.number)
                drive(row, message, writer);
        } else if (cc
                   && (message.data1 == binding.number
                       || (binding.source == MidiLearnBinding::Source::Cc14
                           && message.data1 == binding.number + kFineOffset))) {
            drive(row, message, writer);
        }
    }
}

void MidiLearnTable::drive(int row, const MidiMessage &message, MidiWritePath &writer)
{
    const MidiLearnBinding binding = m_bindings.at(row);
    int min = 0;
    int max = 1;
    // Without a range there is nothing to scale to or switch between, so the message is ignored.
    if (!writer.range(binding.id, binding.channel, min, max))
        return;
    switch (binding.source) {
    case MidiLearnBinding::Source::Cc7:
        writer.write(binding.id, binding.channel, scale(message.data2, 127, min, max));
        return;
    case MidiLearnBinding::Source::Cc14: {
        // The coarse part alone counts with a fine part of 0 until the fine part comes.
        const int fine = message.data1 == binding.number ? 0 : message.data2;
        // Coarse 64 with fine 5 gives 64 * 128 + 5 = 8197 of 16383.
        const int value =
            (int(m_coarse[size_t(binding.midiChannel)][size_t(binding.number)]) << 7) | fine;
        writer.write(binding.id, binding.channel, scale(value, 16383, min, max));
        return;
    }
    case MidiLearnBinding::Source::NoteToggle:
        if (message.isNoteOn()) {
            const int current = writer.read(binding.id, binding.channel);
            // Any value other than min counts as on and goes back to min.
            writer.write(binding.id, binding.channel, current == min ? max : min);
        }
        return;
    case MidiLearnBinding::Source::NoteMomentary:
        // A repeated note-on while the key is held is skipped; it would otherwise store the
        // flipped value as the one to put back.
        if (message.isNoteOn() && m_heldFrom.at(row) == kNotHeld) {
            const int current = writer.read(binding.id, binding.channel);
            m_heldFrom[row] = current;
            writer.write(binding.id, binding.channel, current == min ? max : min);
        } else if (message.isNoteOff() && m_heldFrom.at(row) != kNotHeld) {
            writer.write(binding.id, binding.channel, m_heldFrom.at(row));
            m_heldFrom[row] = kNotHeld;
        }
        return;
    }
}

/*
 * Holds MIDI messages in one mutex-guarded vector and hands them over in batches. put() either
 * overwrites a control that is already queued, found through its slot in m_controlAt, or appends;
 * take() copies the queue out and frees the slots it used. The wake-up event goes out only when
 * the queue turns from empty to filled, so the reader gets the next one only after a take().
 */
#include "midi/MidiInbox.h"

#include <QCoreApplication>

namespace {

bool coalesces(const MidiMessage &message)
{
    switch (message.kind()) {
    case MidiMessage::PitchBend:
    case MidiMessage::ChannelPressure:
    case MidiMessage::ControlChange:
    case MidiMessage::PolyPressure:
        return true;
    default:
        return false;
    }
}

// The slot of a continuous control: pitch bend and channel pressure have one
// per channel, the others one per controller or note.
size_t controlSlot(const MidiMessage &message)
{
    const quint8 kind = message.kind();
    const bool perChannel = kind == MidiMessage::PitchBend || kind == MidiMessage::ChannelPressure;
    // Needs a valid status, which put() checks first. Controller 7 with status 0xB0 gives 48 * 128
    // + 7 = 6151; the highest slot, 111 * 128 + 127 = 14335, is the last of m_controlAt.
    return size_t(message.status - 0x80) * 128 + (perChannel ? 0 : message.data1);
}

} // namespace

QEvent::Type MidiInbox::eventType()
{
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

void MidiInbox::setReader(QObject *reader)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reader = reader;
}

bool MidiInbox::put(const MidiMessage &message)
{
    if (!message.isValid())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool wasEmpty = m_queue.empty();
    if (coalesces(message)) {
        quint16 &at = m_controlAt[controlSlot(message)];
        if (at != 0) {
            m_queue[at - 1] = message;
            return false;
        }
        at = quint16(m_queue.size() + 1);
    } else {
        // The limit counts whatever does not coalesce, program changes included.
        if (m_notes >= kNoteLimit) {
            ++m_dropped;
            return false;
        }
        ++m_notes;
    }
    m_queue.push_back(message);
    // Posted with the mutex held, so setReader() cannot change the reader between the test and the
    // post.
    if (wasEmpty && m_reader)
        QCoreApplication::postEvent(m_reader, new QEvent(eventType()));
    return wasEmpty;
}

QList<MidiMessage> MidiInbox::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<MidiMessage> out(m_queue.begin(), m_queue.end());
    // Zeroes just the slots in use; one left set would make put() write to a place in the emptied
    // queue.
    for (const MidiMessage &message : m_queue) {
        if (coalesces(message))
            m_controlAt[controlSlot(message)] = 0;
    }
    m_queue.clear();
    m_notes = 0;
    return out;
}

int MidiInbox::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

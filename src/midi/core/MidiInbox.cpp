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

// The same controller: pitch bend and channel pressure have one per channel.
bool sameControl(const MidiMessage &a, const MidiMessage &b)
{
    if (a.status != b.status)
        return false;
    const quint8 kind = a.kind();
    return kind == MidiMessage::PitchBend || kind == MidiMessage::ChannelPressure
        || a.data1 == b.data1;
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
        for (MidiMessage &queued : m_queue) {
            if (sameControl(queued, message)) {
                queued = message;
                return false;
            }
        }
    } else {
        if (m_notes >= kNoteLimit) {
            ++m_dropped;
            return false;
        }
        ++m_notes;
    }
    m_queue.push_back(message);
    if (wasEmpty && m_reader)
        QCoreApplication::postEvent(m_reader, new QEvent(eventType()));
    return wasEmpty;
}

QList<MidiMessage> MidiInbox::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<MidiMessage> out(m_queue.begin(), m_queue.end());
    m_queue.clear();
    m_notes = 0;
    return out;
}

int MidiInbox::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

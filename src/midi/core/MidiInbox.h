#pragma once

#include "midi/MidiMessage.h"

#include <QEvent>
#include <QList>

#include <array>
#include <mutex>
#include <vector>

// Messages from a port on their way to the user-interface thread, bounded
// however fast a controller sends. Continuous controls (pitch bend, control
// changes, pressure) keep only their latest value per controller, so a fader
// swept at full speed costs one write per drain; notes keep their order up to
// kNoteLimit, and beyond it the newest are dropped (and counted). put() is
// called on the port's thread, take() on the user-interface thread.
class MidiInbox
{
public:
    static constexpr int kNoteLimit = 256;

    // The event posted to the reader when messages wait.
    static QEvent::Type eventType();

    // Who is woken (with an event of eventType()) when the first message of a
    // batch arrives, once per batch rather than once per message; null: no one.
    // After setReader(nullptr) returns nothing more is posted to the old reader.
    void setReader(QObject *reader);

    // Queues a message; true when the inbox was empty before.
    bool put(const MidiMessage &message);
    // Everything queued, in arrival order (a coalesced control at the place of
    // its first message since the last take).
    QList<MidiMessage> take();
    int dropped() const;

private:
    mutable std::mutex m_mutex;
    QObject *m_reader = nullptr;
    std::vector<MidiMessage> m_queue;
    // Where each continuous control stands in the queue, plus one; 0: not queued.
    // Indexed by status (0x80..0xEF) and controller number.
    std::array<quint16, std::size_t{112} * 128> m_controlAt{};
    int m_notes = 0;
    int m_dropped = 0;
};

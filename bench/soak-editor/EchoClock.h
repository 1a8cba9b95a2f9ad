#pragma once

#include <QtGlobal>

#include <deque>

#include "SoakTally.h"

// The values one writer sends to its own address and the time from a write to
// its echo. Writes alternate between untimed filler values (1..63) and timed
// markers (64..127, each back only after 63 others), so that an echo names its
// write even when the service drops writes in between. 40 and 90 are the two
// soak scenes' fader values and are never written, so that a recall is never
// taken for an echo.
class EchoClock
{
public:
    static constexpr int kSceneValueA = 40;
    static constexpr int kSceneValueB = 90;
    static constexpr qint64 kEchoLimitMs = 5000;

    // `dropsExpected`: the service may drop this writer's writes without a
    // word (it writes at the rate limit), so a write without an echo is no
    // error.
    EchoClock(SoakTally *tally, SoakTally::Protocol *figures, bool dropsExpected)
        : m_tally(tally), m_figures(figures), m_dropsExpected(dropsExpected)
    {}

    SoakTally::Protocol *figures() const { return m_figures; }

    int nextFiller();
    int nextMarker();
    // A marker was sent now.
    void sentMarker(int value);
    // Any write was sent now (markers included).
    void sent(int value) { m_lastSent = value; }
    // The service reported `value` at the writer's address: the echo of one of
    // the writer's writes, or a scene value after a recall.
    void echoed(int value);
    // The service refused the oldest write still waiting.
    void refused();
    // Markers waiting longer than the limit are given up.
    void expire();

    bool waiting() const { return !m_pending.empty(); }
    // The last of the writer's own values that came back; -1 before the first.
    int lastConfirmed() const { return m_lastConfirmed; }
    // The last value written; -1 before the first.
    int lastSent() const { return m_lastSent; }
    // Whether a recall's value came after it.
    bool recalledSince() const { return m_recalledSince; }

private:
    struct Pending {
        int value;
        qint64 atMs;
        double atPreciseMs;
    };

    SoakTally *m_tally;
    SoakTally::Protocol *m_figures;
    bool m_dropsExpected;
    std::deque<Pending> m_pending;
    int m_filler = 0;
    int m_marker = 0;
    int m_lastConfirmed = -1;
    int m_lastSent = -1;
    bool m_recalledSince = false;
};

#pragma once

#include <QByteArray>
#include <QHash>

namespace Quellmar {
class IStateComponent;
}

// A/B compare in an effect window: two settings per edited channel. The side
// shown is the one on the device; the other is kept here as a state block.
// Switching writes the kept side through the effect's component (which
// writes only the parameters that differ) and keeps what was shown.
class EffectCompare
{
public:
    enum Side { A = 0, B = 1 };

    Side side(int channel) const { return m_entries.value(channel).side; }
    // Whether the other side holds a setting yet (B starts as a copy of A on
    // the first switch).
    bool hasOther(int channel) const { return !m_entries.value(channel).other.isEmpty(); }

    // Shows the other side; false (and nothing changed here) when the
    // component cannot give or take its state.
    bool switchSide(int channel, Quellmar::IStateComponent &component);
    // Makes the other side a copy of the shown one.
    bool copyToOther(int channel, Quellmar::IStateComponent &component);

private:
    struct Entry {
        Side side = A;
        QByteArray other;
    };
    QHash<int, Entry> m_entries;
};

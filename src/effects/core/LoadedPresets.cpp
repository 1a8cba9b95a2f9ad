/*
 * States are compared byte for byte, and remembering a channel again replaces its earlier path and
 * state.
 */
#include "effects/LoadedPresets.h"

void LoadedPresets::remember(int channel, const QString &path, const QByteArray &state)
{
    m_entries.insert(channel, {path, state});
}

bool LoadedPresets::isChanged(int channel, const QByteArray &now) const
{
    const auto entry = m_entries.constFind(channel);
    if (entry == m_entries.constEnd() || entry->state.isEmpty())
        return false;
    return entry->state != now;
}

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The preset each channel of an effect window last loaded or saved, and the
// effect's state at that moment, so that the window can tell whether the
// setting was changed since ("Lead Vocal *").
class LoadedPresets
{
public:
    // `state`: the effect's state right after the load or save (empty when
    // the effect could not give it; then no change is ever reported).
    void remember(int channel, const QString &path, const QByteArray &state);
    QString path(int channel) const { return m_entries.value(channel).path; }
    bool has(int channel) const { return m_entries.contains(channel); }
    // Whether `now` differs from the state the preset of `channel` left.
    bool isChanged(int channel, const QByteArray &now) const;

private:
    struct Entry {
        QString path;
        QByteArray state;
    };
    QHash<int, Entry> m_entries;
};

#pragma once

#include <QString>
#include <QStringList>

// Remembers across runs which effect library ended the program while it was
// being loaded. A marker naming the library is written before it is loaded
// and removed after; a marker found at the next start names the library that
// crashed, which is refused from then on. A library is known by its path,
// size and modification time, so that a replaced copy is tried again.
class EffectPluginGuard
{
public:
    // `stateFolder` holds the marker and the list of refused libraries.
    explicit EffectPluginGuard(const QString &stateFolder);

    // Moves a marker left by an earlier run into the refused list.
    void takeOverLeftMarker();
    bool isRefused(const QString &path) const;
    // Writes the marker for `path`; false when it could not be written (the
    // library is then loaded unguarded).
    bool beginLoading(const QString &path);
    void endLoading();

    QString markerPath() const;
    QString refusedListPath() const;

private:
    static QString identity(const QString &path);
    QStringList refused() const;

    QString m_folder;
};

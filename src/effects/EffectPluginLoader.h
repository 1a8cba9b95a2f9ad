#pragma once

#include "effects/LoadedEffectPlugin.h"

#include <QList>
#include <QString>

// Finds the effect plug-ins: every file of the "fx" folder beside the program
// is tried as a Qt plug-in; files that are no plug-in, or whose root object
// does not answer "IKXEffect/1.0", are skipped without a message. Libraries
// that answered stay loaded for the life of the process (their root objects
// are shared by every window that loads them).
class EffectPluginLoader
{
public:
    // The "fx" folder beside the program.
    static QString defaultFolder();

    // Every plug-in of `folder`, in the folder's own (unsorted) order.
    static QList<LoadedEffectPlugin> loadFolder(const QString &folder);
    static QList<LoadedEffectPlugin> loadAll() { return loadFolder(defaultFolder()); }
};

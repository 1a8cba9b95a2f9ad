#pragma once

#include "effects/LoadedEffectPlugin.h"

#include <QList>
#include <QString>

// Finds the effect plug-ins: every file of the "fx" folder beside the program
// is tried as a Qt plug-in, once per folder and process; later calls answer
// from that first load. Libraries that answered stay loaded for the life of
// the process (their root objects are shared by every window that loads
// them). Files that are not libraries, and plug-ins whose root object does
// not answer "IKXEffect/1.0", are skipped without a word; a library that
// fails to load is reported (log and failures()). A library that ended the
// program while it was being loaded is never loaded again (EffectPluginGuard,
// in the application-data folder).
class EffectPluginLoader
{
public:
    struct Failure {
        QString path;
        QString reason;             // the loader's text; empty when crashedBefore
        bool crashedBefore = false; // refused: it ended an earlier run
    };

    // The "fx" folder beside the program.
    static QString defaultFolder();

    // Every plug-in of `folder`, in the folder's own (unsorted) order.
    static QList<LoadedEffectPlugin> loadFolder(const QString &folder);
    // The libraries of `folder` that did not load (after loadFolder).
    static QList<Failure> failures(const QString &folder);
    static bool isLoaded(const QString &folder);
};

#pragma once

#include "effects/FUID.h"

#include <QList>
#include <QString>
#include <QStringList>

// The preset files a folder offers to an effect, and where the factory
// presets of the reverbs live.
class PresetListing
{
public:
    struct Item {
        QString text; // the file name without ".plxpreset"
        QString path; // folder + "/" + file name
    };

    static QString reverbTypeName(int reverbType); // "ORB-Z Hall", ...; empty for others
    // "/PLX3 Presets/Quellmar Media Technologies/" + the reverb's name, below
    // the common data folder of the system (see factoryPresetRoots()).
    static QString factoryPresetFolder(int reverbType);
    // The common data folders, in the order they are tried: the installed
    // tree's share folder beside the program, the build tree's, the system's
    // data folders (XDG_DATA_DIRS), and the home folder last. The first that
    // holds the reverb's folder is used; without any, the first system data
    // folder.
    static QStringList factoryPresetRoots();

    // The "*.plxpreset" files of `folder` whose class is one of `accepted`
    // (tried in order), except files already named in `present`.
    static QList<Item> presetsIn(const QString &folder, const QList<Quellmar::FUID> &accepted,
                                 const QList<Item> &present = {});
    // Whether two paths name the same file: existing files by their canonical
    // path, others by their cleaned absolute path; letter case counts. Every
    // comparison of preset paths (saving, opening, the list, reselecting a
    // channel's last preset) goes through here.
    static bool sameFile(const QString &a, const QString &b);
};

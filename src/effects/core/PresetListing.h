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
    // The same for channel effect type `effectType`: its folder is named
    // after the effect ("Tonal Focus Blend Ch.Strip").
    static QString channelFactoryPresetFolder(int effectType);
    // The factory folder of the effect named `effectName`.
    static QString factoryPresetFolderNamed(const QString &effectName);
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
    // The two groups of an effect window's preset list: the user's presets
    // (those of `userFolder`, and `extra` when it is a preset of an accepted
    // class named by neither folder) and the factory presets of
    // `factoryFolder` that are not also the user's; each sorted by name.
    struct Groups {
        QList<Item> user;
        QList<Item> factory;
    };
    static Groups grouped(const QString &userFolder, const QString &factoryFolder,
                          const QList<Quellmar::FUID> &accepted, const QString &extra = {});

    // Whether two paths name the same file: existing files by their canonical
    // path, others by their cleaned absolute path; letter case counts. Every
    // comparison of preset paths (saving, opening, the list, reselecting a
    // channel's last preset) goes through here.
    static bool sameFile(const QString &a, const QString &b);
};

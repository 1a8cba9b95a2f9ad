/*
 * Finds preset files on disk and sorts them into the groups an effect window lists. A type number
 * becomes an effect name, and the name a folder below the first root that has it. Files in a
 * folder are then filtered by extension and by the class stored in them. Nothing is cached, so
 * each call shows the disk as it is.
 */
#include "effects/PresetListing.h"

#include "effects/ChannelEffectNames.h"
#include "effects/PresetFile.h"
#include "effects/ReverbTypeNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#ifndef KX_DATADIR_FROM_APPDIR
// The build can set its own path from the program's folder to the shared data; with this default,
// a program in /usr/lib/kx looks in /usr/share.
#define KX_DATADIR_FROM_APPDIR "../../share"
#endif

namespace {
const QString kExtension = QStringLiteral(".plxpreset");
const QString kVendorFolder = QStringLiteral("/PLX3 Presets/Quellmar Media Technologies/");
} // namespace

QString PresetListing::reverbTypeName(int reverbType)
{
    return QString::fromLatin1(::reverbTypeName(reverbType));
}

QStringList PresetListing::factoryPresetRoots()
{
    QStringList roots;
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty()) {
        roots << QDir::cleanPath(appDir + QStringLiteral("/" KX_DATADIR_FROM_APPDIR));
        roots << QDir::cleanPath(appDir + QStringLiteral("/../share"));
    }
    QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The first entry is the user's own data folder, not the system's.
    if (!data.isEmpty())
        data.removeFirst();
    roots << data;
    roots << QDir::homePath();
    // Keeps the first of equal entries, so the order of preference holds. A program in /usr/bin
    // adds /usr/share above, and the system's list often names it again.
    roots.removeDuplicates();
    return roots;
}

QString PresetListing::factoryPresetFolder(int reverbType)
{
    return factoryPresetFolderNamed(reverbTypeName(reverbType));
}

QString PresetListing::channelFactoryPresetFolder(int effectType)
{
    return factoryPresetFolderNamed(QString::fromLatin1(channelEffectName(effectType)));
}

QString PresetListing::factoryPresetFolderNamed(const QString &effectName)
{
    const QString tail = kVendorFolder + effectName;
    const QStringList roots = factoryPresetRoots();
    for (const QString &root : roots)
        if (QFileInfo(root + tail).isDir())
            return root + tail;
    // No root has the folder. Entry 0 is the user's own data folder, so entry 1 is the first of
    // the system. The path returned here need not exist; presetsIn answers an empty list for it.
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (system.size() > 1)
        return system.at(1) + tail;
    return QDir::homePath() + tail;
}

bool PresetListing::sameFile(const QString &a, const QString &b)
{
    // Empty for a file that does not exist, so one missing file is enough to fall back to
    // comparing absolute paths. Between existing files, a symbolic link equals its target.
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    // The file system tells names apart by letter case, and so does the list.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QList<PresetListing::Item> PresetListing::presetsIn(const QString &folder,
                                                    const QList<Quellmar::FUID> &accepted,
                                                    const QList<Item> &present)
{
    QList<Item> added;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return added;
    const QStringList files =
        dir.entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Unsorted);
    // Looks in the caller's items and in those added so far. The second part also ends the class
    // loop below: a file added for the first accepted class is found listed on the next round, and
    // is not added again for another class.
    auto listed = [&](const QString &path) {
        for (const QList<Item> *items : {&present, static_cast<const QList<Item> *>(&added)})
            for (const Item &item : *items)
                if (sameFile(item.path, path))
                    return true;
        return false;
    };
    for (const QString &name : files) {
        const QString path = folder + '/' + name;
        for (const Quellmar::FUID &id : accepted) {
            if (listed(path))
                break;
            // Only an answer of exactly 1 is a match. The name is cut by length, so
            // "Lead.plxpreset", 14 characters less 10, gives "Lead"; this also fits
            // "Lead.PLXPRESET", since QDir's name filters ignore letter case by default.
            if (Quellmar::Plx::PresetFile::presetClassMatch(QFile::encodeName(path).toStdString(),
                                                            id)
                == 1)
                added.append({name.left(name.size() - kExtension.size()), path});
        }
    }
    return added;
}

PresetListing::Groups PresetListing::grouped(const QString &userFolder,
                                             const QString &factoryFolder,
                                             const QList<Quellmar::FUID> &accepted,
                                             const QString &extra)
{
    Groups groups;
    groups.user = presetsIn(userFolder, accepted);
    // Passing the user's items makes a file reachable through both folders appear once, in the
    // user's group.
    if (!factoryFolder.isEmpty())
        groups.factory = presetsIn(factoryFolder, accepted, groups.user);
    if (!extra.isEmpty()) {
        const QFileInfo info(extra);
        QList<Item> listed = groups.user + groups.factory;
        const bool named = std::any_of(listed.cbegin(), listed.cend(), [&](const Item &item) {
            return sameFile(item.path, extra);
        });
        const bool accepts = std::any_of(accepted.cbegin(), accepted.cend(), [&](const auto &id) {
            return Quellmar::Plx::PresetFile::presetClassMatch(
                       QFile::encodeName(extra).toStdString(), id)
                == 1;
        });
        // `extra` must pass the same tests as a folder's files: not listed yet, an accepted class
        // and the extension. completeBaseName drops only the last suffix, so "Lead.v2.plxpreset"
        // shows as "Lead.v2".
        if (!named && accepts && extra.endsWith(kExtension, Qt::CaseInsensitive))
            groups.user.append({info.completeBaseName(), extra});
    }
    const auto byName = [](const Item &a, const Item &b) {
        return QString::localeAwareCompare(a.text, b.text) < 0;
    };
    // Sorted last, so that `extra` takes its place by name instead of staying at the end.
    std::sort(groups.user.begin(), groups.user.end(), byName);
    std::sort(groups.factory.begin(), groups.factory.end(), byName);
    return groups;
}

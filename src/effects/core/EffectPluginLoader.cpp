/*
 * Plug-in queries are answered from one table for the whole process, keyed by folder, which the
 * first loadFolder for a folder fills. That first call walks the files: each is checked against
 * the refused list, loaded between the guard's two marker calls, and then asked for its
 * interfaces. Failures and isLoaded only look into the table, so they report nothing before
 * loadFolder has run.
 */
#include "effects/EffectPluginLoader.h"

#include "app/AppFolders.h"
#include "effects/EffectPluginGuard.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"
#include "effects/IKXEffectWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QPluginLoader>
#include <QtDebug>

namespace {

struct FolderLoad {
    QList<LoadedEffectPlugin> plugins;
    QList<EffectPluginLoader::Failure> failures;
};

QHash<QString, FolderLoad> &loadedFolders()
{
    static QHash<QString, FolderLoad> folders;
    return folders;
}

QString keyOf(const QString &folder)
{
    // "/opt/kx/bin/../fx" and "/opt/kx/fx" share one entry. Only the text is cleaned; symbolic
    // links are not resolved.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

FolderLoad loadNow(const QString &folder)
{
    FolderLoad result;
    QDir dir(folder);
    // The empty result is remembered too, so a folder created later is not searched in this
    // process.
    if (!dir.exists())
        return result;
    EffectPluginGuard guard(NS_KXUtilities::appDataFolder());
    // Has to come before the loop: the first beginLoading truncates the marker and would lose the
    // name a crashed run left there.
    guard.takeOverLeftMarker();
    const QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        if (guard.isRefused(path)) {
            qWarning("effect plug-in %s not loaded: it ended the program the last time it was "
                     "loaded",
                     qPrintable(path));
            result.failures.append({path, QString(), true});
            continue;
        }
        // Destroying a QPluginLoader does not unload its library, so the root object stays valid
        // after this loop pass.
        QPluginLoader loader(path);
        guard.beginLoading(path);
        QObject *root = loader.instance();
        guard.endLoading();
        if (!root) {
            // QLibrary judges by the file name's suffix, so a text file in the folder stays silent
            // while a broken library is reported.
            if (QLibrary::isLibrary(path)) {
                qWarning("effect plug-in %s not loaded: %s", qPrintable(path),
                         qPrintable(loader.errorString()));
                result.failures.append({path, loader.errorString(), false});
            }
            continue;
        }
        auto *effect = qobject_cast<IKXEffect *>(root);
        if (!effect)
            continue;
        LoadedEffectPlugin plugin;
        plugin.path = path;
        plugin.root = root;
        plugin.effect = effect;
        // Each cast gives null when the root object does not implement that interface.
        plugin.chFx = qobject_cast<IKXEffectChFx *>(root);
        plugin.orbZ = qobject_cast<IKXEffectOrbZ *>(root);
        plugin.watch = qobject_cast<IKXEffectWatch *>(root);
        result.plugins.append(plugin);
    }
    return result;
}

} // namespace

QString EffectPluginLoader::defaultFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fx");
}

QList<LoadedEffectPlugin> EffectPluginLoader::loadFolder(const QString &folder)
{
    const QString key = keyOf(folder);
    auto found = loadedFolders().constFind(key);
    if (found == loadedFolders().constEnd())
        found = loadedFolders().insert(key, loadNow(folder));
    return found->plugins;
}

QList<EffectPluginLoader::Failure> EffectPluginLoader::failures(const QString &folder)
{
    return loadedFolders().value(keyOf(folder)).failures;
}

bool EffectPluginLoader::isLoaded(const QString &folder)
{
    return loadedFolders().contains(keyOf(folder));
}

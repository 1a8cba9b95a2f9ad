/*
 * Tries the files of a folder as Qt plug-ins and returns a record for those whose root object is
 * an effect.
 */
#include "effects/EffectPluginLoader.h"

#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

QString EffectPluginLoader::defaultFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/fx");
}

QList<LoadedEffectPlugin> EffectPluginLoader::loadFolder(const QString &folder)
{
    QList<LoadedEffectPlugin> found;
    QDir dir(folder);
    if (!dir.exists())
        return found;
    const QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        // The loader goes at the end of each pass without unloading the library, so the stored
        // root stays valid.
        QPluginLoader loader(path);
        QObject *root = loader.instance();
        if (!root)
            continue;
        auto *effect = qobject_cast<IKXEffect *>(root);
        if (!effect)
            continue;
        LoadedEffectPlugin plugin;
        plugin.path = path;
        plugin.root = root;
        plugin.effect = effect;
        // Null when the root lacks the interface, so users must test chFx and orbZ.
        plugin.chFx = qobject_cast<IKXEffectChFx *>(root);
        plugin.orbZ = qobject_cast<IKXEffectOrbZ *>(root);
        found.append(plugin);
    }
    return found;
}

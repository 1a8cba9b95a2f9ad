/*
 * Finds the driver library, resolves its exports and creates the memory interface from it. load()
 * tries the candidates in order until tryLoad() accepts one, and remembers the outcome;
 * createMemoryApi() calls it first, so callers need no separate load(). m_error gathers a line for
 * each failed candidate and is cleared on success.
 */
#include "device/DriverLoader.h"

#include "device/DriverRef.h"
#include "device/TaskMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace kxdriver {

QStringList DriverLoader::candidatePaths()
{
    const QByteArray overridePath = qgetenv("KX460_DRIVER_LIBRARY");
    // The override replaces the whole list: if that library fails, no other is tried.
    if (!overridePath.isEmpty())
        return {QString::fromLocal8Bit(overridePath)};
    QStringList paths;
    // applicationDirPath() needs the application object; without one only the bare name is left.
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath())
                     .filePath(QStringLiteral(KX460_DRIVER_LIBRARY_NAME));
    // A bare name makes dlopen search the default library path.
    paths << QStringLiteral(KX460_DRIVER_LIBRARY_NAME);
    return paths;
}

bool DriverLoader::tryLoad(const QString &path)
{
    // Only a path with a slash can be checked here; a bare name is left to dlopen's own search.
    if (path.contains(QLatin1Char('/')) && !QFileInfo::exists(path)) {
        m_error += QStringLiteral("%1: no such file\n").arg(path);
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        m_error += QString::fromLocal8Bit(::dlerror()) + QLatin1Char('\n');
        return false;
    }
    auto create =
        reinterpret_cast<Kx460CreateInstanceFn>(::dlsym(handle, KX460_CREATE_INSTANCE_SYMBOL));
    auto alloc = reinterpret_cast<Kx460TaskAllocFn>(::dlsym(handle, KX460_TASK_ALLOC_SYMBOL));
    auto free = reinterpret_cast<Kx460TaskFreeFn>(::dlsym(handle, KX460_TASK_FREE_SYMBOL));
    if (!create || !alloc || !free) {
        m_error += QStringLiteral("%1: not a KX460 driver component\n").arg(path);
        ::dlclose(handle);
        return false;
    }
    // Stored only once all three exports are found, since isLoaded() goes by m_create alone.
    m_create = create;
    m_path = path;
    setTaskAllocator(alloc, free);
    return true;
}

bool DriverLoader::load()
{
    // A failure is remembered too: later calls return false without searching again.
    if (m_tried)
        return isLoaded();
    m_tried = true;
    for (const QString &path : candidatePaths()) {
        if (tryLoad(path)) {
            m_error.clear();
            return true;
        }
    }
    m_error = m_error.trimmed();
    return false;
}

IMemoryApi *DriverLoader::createMemoryApi()
{
    if (!load())
        return nullptr;
    void *created = nullptr;
    if (m_create(&kClsidMixerComponent, &kIidMemoryApi, &created) < 0 || !created) {
        m_error = QStringLiteral("the driver component could not be created");
        return nullptr;
    }
    // The creator's reference goes on return; the queried one is the caller's.
    const auto object = DriverRef<IMemoryApi>::adopt(static_cast<IMemoryApi *>(created));
    void *queried = nullptr;
    // On success this adds the reference the caller receives, so the object outlives the release
    // of the creator's one.
    const int32_t status = object->QueryInterface(kIidMemoryApi, &queried);
    if (status < 0 || !queried) {
        m_error = QStringLiteral("the driver component has no memory interface");
        return nullptr;
    }
    return static_cast<IMemoryApi *>(queried);
}

} // namespace kxdriver

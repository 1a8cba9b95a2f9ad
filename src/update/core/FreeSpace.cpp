/*
 * Finds the free bytes of the file system behind a path, unless a probe is set to answer instead,
 * and takes the reserve off for writers.
 */
#include "update/FreeSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

FreeSpace::Probe &probeHook()
{
    static FreeSpace::Probe probe;
    return probe;
}

} // namespace

qint64 FreeSpace::bytesAvailable(const QString &path)
{
    if (probeHook())
        return probeHook()(path);
    QFileInfo info(path);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        // A root is its own parent, so this ends the climb when no ancestor exists.
        if (parent == info.absoluteFilePath())
            return -1;
        info = QFileInfo(parent);
    }
    const QStorageInfo storage(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

qint64 FreeSpace::writableBytes(const QString &path, qint64 fallback)
{
    const qint64 available = bytesAvailable(path);
    if (available < 0)
        return fallback;
    // 100 MiB free leaves 36 MiB to write; 50 MiB leaves 0.
    return qMax<qint64>(0, available - kReserveBytes);
}

void FreeSpace::setProbe(Probe probe)
{
    probeHook() = std::move(probe);
}

/*
 * Two small text files in the state folder carry what is known from one run to the next, one
 * library identity per line. The caller first runs takeOverLeftMarker, then asks isRefused for a
 * library and brackets its load with beginLoading and endLoading. Only the folder path is held in
 * memory, so every query reads the disk anew.
 */
#include "effects/EffectPluginGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

EffectPluginGuard::EffectPluginGuard(const QString &stateFolder) : m_folder(stateFolder) {}

QString EffectPluginGuard::markerPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("kx460-fx-loading"));
}

QString EffectPluginGuard::refusedListPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("kx460-fx-refused"));
}

QString EffectPluginGuard::identity(const QString &path)
{
    // Size, modification time in milliseconds and path, joined by tabs. The canonical path gives a
    // symbolic link and its target one identity; it is empty for a file that does not exist, hence
    // the fallback.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QStringLiteral("%1\t%2\t%3")
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

QStringList EffectPluginGuard::refused() const
{
    return linesOf(refusedListPath());
}

void EffectPluginGuard::takeOverLeftMarker()
{
    const QStringList left = linesOf(markerPath());
    if (left.isEmpty())
        return;
    QStringList list = refused();
    // An identity already on the list is not added twice, but its marker is still removed below.
    if (!list.contains(left.first())) {
        list.append(left.first());
        // The whole list is rewritten; QSaveFile replaces the old one only on commit, so a failed
        // write leaves it intact.
        QSaveFile out(refusedListPath());
        if (out.open(QIODevice::WriteOnly)) {
            out.write(list.join(QLatin1Char('\n')).toUtf8() + '\n');
            // The marker goes only once the library is on the list.
            if (!out.commit())
                return;
        } else {
            return;
        }
    }
    QFile::remove(markerPath());
}

bool EffectPluginGuard::isRefused(const QString &path) const
{
    return refused().contains(identity(path));
}

bool EffectPluginGuard::beginLoading(const QString &path)
{
    if (!QDir().mkpath(m_folder))
        return false;
    // Written and closed before the library is opened: a crash while loading
    // leaves it complete on disk.
    QFile marker(markerPath());
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = identity(path).toUtf8() + '\n';
    // A short write, as on a full disk, counts as failure.
    const bool written = marker.write(line) == line.size();
    marker.close();
    return written;
}

void EffectPluginGuard::endLoading()
{
    QFile::remove(markerPath());
}

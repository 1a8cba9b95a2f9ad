/*
 * Judges dragged data by its first URL alone: acceptsDrag hands the result of firstLocalPath to
 * isSceneFile, and an empty path stands for no usable item.
 */
#include "app/SceneFileDrop.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace SceneFileDrop {

bool isSceneFile(const QString &path)
{
    // A directory fails here even when its name has the right ending.
    return !path.isEmpty() && QFileInfo(path).isFile()
        && path.toLower().endsWith(QLatin1String(".kx460"));
}

QString firstLocalPath(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

bool acceptsDrag(const QMimeData *mime)
{
    return isSceneFile(firstLocalPath(mime));
}

} // namespace SceneFileDrop

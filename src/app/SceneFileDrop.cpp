/*
 * Decides from the first URL of a drag whether it offers a scene file, and gives its path to the
 * drop.
 */
#include "app/SceneFileDrop.h"

#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace SceneFileDrop {

namespace {

bool isSceneFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile()
           && path.toLower().endsWith(QLatin1String(".kx460"));
}

} // namespace

QString firstLocalPath(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    // Later items are not looked at, even when the first one is unsuitable.
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

bool acceptsDrag(const QMimeData *mime)
{
    return isSceneFile(firstLocalPath(mime));
}

QString scenePathOfDrop(const QMimeData *mime)
{
    // Checked again at the drop, as the file may have disappeared during the drag.
    const QString path = firstLocalPath(mime);
    return isSceneFile(path) ? path : QString();
}

} // namespace SceneFileDrop

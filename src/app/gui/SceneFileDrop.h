#pragma once

#include <QString>

class QMimeData;

// What the views that accept dropped scene files share: a drag is accepted
// when its first item names an existing local ".kx460" file (any case). A
// drop hands its first local path to the area manager whatever it names, so
// that a file which stopped qualifying since the drag began is refused with a
// message in every view alike.
namespace SceneFileDrop {

// The local path of the first dragged item, or an empty text.
QString firstLocalPath(const QMimeData *mime);
// Whether a path names an existing ".kx460" file (any letter case).
bool isSceneFile(const QString &path);
// Whether the first dragged item is an existing scene file.
bool acceptsDrag(const QMimeData *mime);

} // namespace SceneFileDrop

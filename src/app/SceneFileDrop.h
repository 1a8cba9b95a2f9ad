#pragma once

#include <QString>

class QMimeData;

// What the views that accept dropped scene files share: a drag is accepted
// when its first item names an existing local ".kx460" file (any case).
namespace SceneFileDrop {

// The local path of the first dragged item, or an empty text.
QString firstLocalPath(const QMimeData *mime);
// Whether the first dragged item is an existing scene file.
bool acceptsDrag(const QMimeData *mime);
// The path a drop hands to the area manager: the first scene file, or an
// empty text when the first item is not one.
QString scenePathOfDrop(const QMimeData *mime);

} // namespace SceneFileDrop

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Decodes pictures on threads of their own while the main window is being
// built, so that the largest of those its first frame shows (the knob
// filmstrips, the strip background) are not decoded one after the other on
// the user-interface thread. SkinPixmaps takes a prefetched picture instead
// of decoding it again. The list is a hint only: a picture nobody takes is
// dropped by clear(), one that is not in it is decoded as before.
class PicturePrefetch
{
public:
    // Starts decoding the files `paths` (as SkinPixmaps resolves them, the
    // sharp twin included). Paths already started are skipped.
    static void start(const QStringList &paths);
    // The decoded image of `file`, waiting for its thread, if it was
    // prefetched and not taken yet (each is handed out once); else nothing.
    static std::optional<QImage> take(const QString &file);
    // Drops what was not taken (after the first frame), waiting for the
    // threads still decoding.
    static void clear();
};

#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// Decodes each skin picture once and hands out shared copies (QPixmap is
// implicitly shared). A picture that does not exist gives a null pixmap, which
// every control draws as nothing; it is reported once.
//
// On a screen with a device pixel ratio above 1 the sharp twin "name@2x.png"
// is loaded where it exists, with its ratio set, so that it draws at the same
// logical size. Geometry taken from a picture (rows, columns, sizes) must
// therefore use size() and the part helpers here, which count logical pixels.
class SkinPixmaps
{
public:
    static QPixmap pixmap(const QString &path);
    // Forgets every decoded picture (tests that replace resources).
    static void clear();

    // The ratio pictures are loaded for: 2 when any screen asks for more than
    // 1, else 1. KX460_PICTURE_RATIO overrides it (tests, benchmarks).
    static int pictureRatio();
    // "dir/name@2x.png" for "dir/name.png".
    static QString twinPath(const QString &path, int ratio);
    // The file pixmap() decodes for `path` at pictureRatio() (the twin where
    // it exists).
    static QString fileFor(const QString &path);

    // Size and rectangle in logical pixels.
    static QSize size(const QPixmap &picture);
    static QRect rect(const QPixmap &picture) { return QRect(QPoint(0, 0), size(picture)); }
    // Draws the part `source` (logical pixels) of a picture at `at`.
    static void drawPart(QPainter *painter, const QPoint &at, const QPixmap &picture,
                         const QRect &source);
    // The part `source` (logical pixels) as a picture of its own, same ratio.
    static QPixmap part(const QPixmap &picture, const QRect &source);
};

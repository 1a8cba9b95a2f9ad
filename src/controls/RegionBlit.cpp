/*
 * Intersects each rectangle of the region with the picture's area and paints just that piece; a
 * null picture returns early and leaves the clipping untouched.
 */
#include "controls/RegionBlit.h"

#include "controls/SkinPixmaps.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>

void RegionBlit::drawPicture(QPainter *painter, const QRegion &region, const QPoint &at,
                             const QPixmap &picture)
{
    if (picture.isNull())
        return;
    const QRect covered = SkinPixmaps::rect(picture).translated(at);
    for (const QRect &rect : region) {
        const QRect piece = rect & covered;
        if (piece.isEmpty())
            continue;
        painter->setClipRect(piece);
        // With at (10, 20), a piece starting at (15, 30) reads the picture from (5, 10).
        SkinPixmaps::drawPart(painter, piece.topLeft(), picture, piece.translated(-at));
    }
    painter->setClipping(false);
}

#pragma once

class QPainter;
class QPixmap;
class QPoint;
class QRegion;

// Draws a background picture where a paint event needs it, one rectangle of
// the region at a time, each under a clip of that rectangle alone. A repaint
// after a burst of changes (a scene recall) leaves a region of many small
// rectangles; one picture drawn under such a clip goes through the toolkit's
// slow path for complex clips (about twenty times the cost of the rectangles'
// own pixels, with a wake-up of its drawing threads on every call).
class RegionBlit
{
public:
    // Draws `picture` with its top left corner at `at`, within `region`.
    // Leaves the painter's clipping off.
    static void drawPicture(QPainter *painter, const QRegion &region, const QPoint &at,
                            const QPixmap &picture);
};

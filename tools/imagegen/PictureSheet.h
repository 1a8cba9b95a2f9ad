#pragma once

#include "FontKit.h"
#include "PictureRenderer.h"
#include "PictureSpec.h"

#include <QImage>
#include <QList>

// One labelled page with every picture of the table side by side: the rows of a button
// next to each other, a selection of the rows of a knob strip, the backgrounds whole.
class PictureSheet
{
public:
    PictureSheet(const FontKit &fonts, const PictureRenderer &renderer);

    QImage render(const QList<PictureSpec> &pictures, int scale) const;

private:
    struct Tile {
        PictureSpec pic;
        QImage image;
        QList<int> rows; // rows shown, left to right
        QSize size;      // whole tile with its label
    };

    Tile makeTile(const PictureSpec &pic, int scale) const;
    void drawTile(QPainter &p, const Tile &tile, const QPoint &at, int scale) const;

    const FontKit &m_fonts;
    const PictureRenderer &m_renderer;
};

/*
 * Builds one page of labelled tiles by shelf packing. render() turns each picture into a tile with
 * a fixed outer size, sorts the tiles, gives each a position and only then creates the page, whose
 * height is known once the last shelf is filled. makeTile() reserves the space that drawTile()
 * later fills, so both must use the same padding, label height and row gap. Pictures grow with the
 * scale; labels, gaps and padding do not.
 */
#include "PictureSheet.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kPad = 8;
constexpr int kLabelHeight = 30;
constexpr int kRowGap = 6;
constexpr int kSheetWidth = 2100;
// Used for pictures with more than four rows. The page title in render() spells out 9 and 121 as
// plain text, so it has to be changed together with this number.
constexpr int kKnobRowsShown = 9;

// Lets transparent parts of a picture show up against the squares. They count from the corner of r
// and the last ones are trimmed: a target 20 pixels wide gets columns of 8, 8 and 4.
void checker(QPainter &p, const QRect &r)
{
    for (int y = r.top(); y <= r.bottom(); y += 8) {
        for (int x = r.left(); x <= r.right(); x += 8) {
            const bool dark = ((x - r.left()) / 8 + (y - r.top()) / 8) % 2 == 0;
            p.fillRect(QRect(x, y, 8, 8).intersected(r),
                       dark ? QColor(78, 80, 84) : QColor(104, 106, 110));
        }
    }
}

} // namespace

PictureSheet::PictureSheet(const FontKit &fonts, const PictureRenderer &renderer)
    : m_fonts(fonts), m_renderer(renderer)
{}

PictureSheet::Tile PictureSheet::makeTile(const PictureSpec &pic, int scale) const
{
    Tile tile{pic, m_renderer.render(pic, scale), {}, {}};
    if (pic.rows <= 4) {
        for (int r = 0; r < pic.rows; ++r)
            tile.rows.append(r);
    } else {
        // Spreads the choice evenly with the first and last row included: 121 rows give 0, 15, 30
        // and so on up to 120.
        for (int i = 0; i < kKnobRowsShown; ++i)
            tile.rows.append(i * (pic.rows - 1) / (kKnobRowsShown - 1));
    }
    const int rowW = pic.width * scale, rowH = pic.rowHeight() * scale;
    const int picturesWidth = int(tile.rows.size()) * rowW + (int(tile.rows.size()) - 1) * kRowGap;
    const QFontMetrics fm(m_fonts.font(FontKit::SansBold, 11));
    const int labelWidth = qMax(fm.horizontalAdvance(pic.name),
                                QFontMetrics(m_fonts.font(FontKit::Sans, 10))
                                    .horizontalAdvance(QStringLiteral("0000 x 0000, 121 rows")));
    // The extra 12 pixels hold the row numbers, which drawTile() puts 1 pixel below the pictures
    // in a box 11 high.
    tile.size = QSize(qMax(picturesWidth, labelWidth) + 2 * kPad,
                      rowH + kLabelHeight + 2 * kPad + (pic.rows > 4 ? 12 : 0));
    return tile;
}

void PictureSheet::drawTile(QPainter &p, const Tile &tile, const QPoint &at, int scale) const
{
    const QRect frame(at, tile.size);
    p.fillRect(frame, QColor(44, 45, 49));
    p.setPen(QColor(120, 122, 128));
    // A one pixel outline reaches one column and one row past its rectangle, hence the shrinking.
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setFont(m_fonts.font(FontKit::SansBold, 11));
    p.setPen(QColor(240, 240, 242));
    p.drawText(at + QPoint(kPad, kPad + 10), tile.pic.name);
    p.setFont(m_fonts.font(FontKit::Sans, 10));
    p.setPen(QColor(190, 192, 196));
    const QString size = tile.pic.rows > 1
        ? QStringLiteral("%1 x %2, %3 rows of %4")
              .arg(tile.pic.width)
              .arg(tile.pic.height)
              .arg(tile.pic.rows)
              .arg(tile.pic.rowHeight())
        : QStringLiteral("%1 x %2").arg(tile.pic.width).arg(tile.pic.height);
    p.drawText(at + QPoint(kPad, kPad + 24), size);
    const int rowW = tile.pic.width * scale, rowH = tile.pic.rowHeight() * scale;
    int x = at.x() + kPad;
    const int y = at.y() + kPad + kLabelHeight;
    for (int row : tile.rows) {
        const QRect target(x, y, rowW, rowH);
        checker(p, target);
        // Rows are stacked in the image: with a scaled row height of 40, row 2 is cut out from y
        // 80.
        p.drawImage(target.topLeft(), tile.image, QRect(0, row * rowH, rowW, rowH));
        if (tile.pic.rows > 4) {
            p.setPen(QColor(190, 192, 196));
            p.setFont(m_fonts.font(FontKit::Condensed, 9));
            p.drawText(QRect(x - 4, y + rowH + 1, rowW + 8, 11), Qt::AlignCenter,
                       QString::number(row));
        }
        x += rowW + kRowGap;
    }
}

QImage PictureSheet::render(const QList<PictureSpec> &pictures, int scale) const
{
    QList<Tile> tiles;
    for (const PictureSpec &pic : pictures)
        tiles.append(makeTile(pic, scale));
    // Shelf packing: tallest tiles first, left to right, a new shelf when a line is full.
    std::stable_sort(tiles.begin(), tiles.end(), [](const Tile &a, const Tile &b) {
        return a.size.height() > b.size.height();
    });
    // Room for the widest tile and both margins means that a tile always fits on an empty shelf.
    const int width = qMax(kSheetWidth,
                           std::max_element(
                               tiles.cbegin(), tiles.cend(),
                               [](const Tile &a, const Tile &b) {
                                   return a.size.width() < b.size.width();
                               })->size.width()
                               + 2 * kPad);
    // Runs parallel to the sorted tiles, so the order must not change after this point.
    QList<QPoint> places;
    int x = kPad, y = 50, shelf = 0;
    for (const Tile &t : tiles) {
        if (x + t.size.width() + kPad > width) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        places.append(QPoint(x, y));
        x += t.size.width() + kPad;
        shelf = qMax(shelf, t.size.height());
    }
    QImage sheet(width, y + shelf + kPad, QImage::Format_RGB32);
    sheet.fill(QColor(96, 98, 104));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(m_fonts.font(FontKit::SansBold, 18));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QPoint(kPad, 32),
               QStringLiteral("ctrlDesk KX460 interface pictures: %1 pictures at scale %2 (knob "
                              "strips: 9 of their 121 rows)")
                   .arg(pictures.size())
                   .arg(scale));
    for (int i = 0; i < tiles.size(); ++i)
        drawTile(p, tiles.at(i), places.at(i), scale);
    // The painter has to let go of the image before it is returned.
    p.end();
    return sheet;
}

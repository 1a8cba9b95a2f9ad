/*
 * Turns simple shapes and captions into painter calls, building the larger surfaces from fill,
 * gradient, hline and vline. Straight edges are filled as whole-pixel rectangles, while round
 * shapes switch antialiasing on between save and restore. A caption is fitted to its box, placed
 * by its ink and, when a log is set, passed to record before it is drawn. The record takes the
 * picture name, row and incidental flag currently set in the kit, so those must be set before the
 * captions they apply to.
 */
#include "PanelKit.h"

#include "Contrast.h"
#include "SkinColours.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>
#include <QtMath>

#include <stdexcept>

using namespace SkinColours;

// Painter and fonts are kept as references, so both must outlive the kit.
PanelKit::PanelKit(QPainter &painter, const FontKit &fonts, const QString &pictureName)
    : m_p(painter), m_fonts(fonts), m_pictureName(pictureName)
{}

void PanelKit::fill(const QRect &r, const QColor &c)
{
    m_p.fillRect(r, c);
}

void PanelKit::gradient(const QRect &r, const QColor &top, const QColor &bottom)
{
    // QRect::bottom() is the last row inside the rectangle, so + 1 makes the gradient span the
    // full height.
    QLinearGradient g(r.topLeft(), QPointF(r.left(), r.bottom() + 1));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    m_p.fillRect(r, g);
}

void PanelKit::hline(int x1, int x2, int y, const QColor &c)
{
    // Both ends are included: x1 == x2 draws one pixel, and a reversed range draws nothing.
    if (x2 >= x1)
        m_p.fillRect(QRect(x1, y, x2 - x1 + 1, 1), c);
}

void PanelKit::vline(int x, int y1, int y2, const QColor &c)
{
    if (y2 >= y1)
        m_p.fillRect(QRect(x, y1, 1, y2 - y1 + 1), c);
}

void PanelKit::frame(const QRect &r, const QColor &c)
{
    hline(r.left(), r.right(), r.top(), c);
    hline(r.left(), r.right(), r.bottom(), c);
    vline(r.left(), r.top(), r.bottom(), c);
    vline(r.right(), r.top(), r.bottom(), c);
}

void PanelKit::bevel(const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    // The top-right and bottom-left corners go to the topLeft colour; the other two lines start
    // one pixel later to leave them alone.
    hline(r.left(), r.right(), r.top(), topLeft);
    vline(r.left(), r.top(), r.bottom(), topLeft);
    hline(r.left() + 1, r.right(), r.bottom(), bottomRight);
    vline(r.right(), r.top() + 1, r.bottom(), bottomRight);
}

void PanelKit::panel(const QRect &r)
{
    gradient(r, kPanelTop, kPanelBottom);
    // Brushed grain: faint lines whose brightness follows a fixed pseudo-random sequence,
    // so every build draws the same picture.
    quint32 seed = 0x9e3779b9u;
    // The seed restarts on each call, so equally tall panels get the same grain. The unsigned
    // product wraps at 32 bits. The top byte is reduced to -2..2: 13 gives 13 % 5 - 2 = 1, a white
    // line at alpha 3, while -2 gives black at alpha 6 and 0 leaves the row as it is.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        seed = seed * 1664525u + 1013904223u;
        const int v = int((seed >> 24) % 5) - 2;
        if (v != 0)
            m_p.fillRect(QRect(r.left(), y, r.width(), 1),
                         v > 0 ? QColor(255, 255, 255, 3 * v) : QColor(0, 0, 0, -3 * v));
    }
}

void PanelKit::well(const QRect &r, const QColor &inside)
{
    fill(r, inside);
    bevel(r, kWellShadow, kEdgeLight);
}

void PanelKit::recessAround(const QRect &r)
{
    // The ring lies one pixel outside r, so neighbours must leave that pixel free.
    bevel(r.adjusted(-1, -1, 1, 1), kEdgeDark, QColor(78, 80, 85));
}

void PanelKit::plate(const QRect &r)
{
    gradient(r, QColor(62, 63, 68), QColor(47, 48, 52));
    bevel(r, QColor(92, 94, 99), QColor(22, 22, 24));
}

void PanelKit::section(const QRect &r, const QString &title)
{
    fill(r, QColor(33, 34, 37));
    bevel(r, kEdgeDark, QColor(72, 74, 79));
    // The band covers rows 1 to 19 and the dark line row 20, so a section's contents can start at
    // row 21.
    const QRect band(r.left() + 1, r.top() + 1, r.width() - 2, 19);
    gradient(band, QColor(58, 60, 65), QColor(45, 46, 50));
    hline(band.left(), band.right(), band.bottom() + 1, kEdgeDark);
    fill(QRect(band.left() + 6, band.top() + 6, 3, 8), kAccent);
    caption(QRect(band.left() + 14, band.top(), band.width() - 16, band.height()), title,
            FontKit::SansBold, 11, kTitle, Qt::AlignLeft | Qt::AlignVCenter);
}

void PanelKit::screw(const QPointF &centre, qreal radius)
{
    m_p.save();
    m_p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    g.setColorAt(0, QColor(150, 152, 156));
    g.setColorAt(1, QColor(52, 53, 56));
    m_p.setPen(QPen(QColor(12, 12, 13), 0.8));
    m_p.setBrush(g);
    m_p.drawEllipse(centre, radius, radius);
    m_p.setPen(QPen(QColor(30, 30, 32), radius * 0.35));
    m_p.drawLine(centre + QPointF(-radius * 0.6, radius * 0.25),
                 centre + QPointF(radius * 0.6, -radius * 0.25));
    m_p.restore();
}

int PanelKit::captionWidth(const QString &text, FontKit::Face face, int pixelSize) const
{
    // This is the advance at the requested size, while caption fits by ink and may shrink the
    // text.
    return QFontMetrics(m_fonts.font(face, pixelSize)).horizontalAdvance(text);
}

namespace {

// The pixels the letters really cover, found by drawing them alone: font metrics round
// their boxes outwards by a pixel.
QRect inkOf(const QFont &font, const QString &text, const QPoint &origin)
{
    // Two spare pixels on each side keep antialiased edges from being cut off by the scratch
    // image.
    const QRect bound = QFontMetrics(font).boundingRect(text).adjusted(-2, -2, 2, 2);
    QImage scratch(bound.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixels are read.
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(-bound.topLeft(), text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(scratch.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    // Moves the result from scratch coordinates to where the text lands with its baseline starting
    // at origin. Text without visible pixels gives an empty rectangle.
    return ink.translated(bound.topLeft() + origin);
}

} // namespace

void PanelKit::caption(const QRect &r, const QString &text, FontKit::Face face, int pixelSize,
                       const QColor &colour, Qt::Alignment align)
{
    int size = pixelSize;
    for (;; --size) {
        if (size < FontKit::kMinimumPixelSize) {
            throw std::runtime_error(
                QStringLiteral("%1: caption \"%2\" does not fit in %3 x %4 pixels at %5 px")
                    .arg(m_pictureName, text)
                    .arg(r.width())
                    .arg(r.height())
                    .arg(FontKit::kMinimumPixelSize)
                    .toStdString());
        }
        // Width is tested on the ink but height on the capitals alone, so descenders may reach
        // below the box.
        const QFontMetrics fm(m_fonts.font(face, size));
        if (fm.tightBoundingRect(text).width() <= r.width() && fm.capHeight() <= r.height())
            break;
    }
    // Place the baseline by hand on whole pixels: captions are mostly capitals, so they are
    // centred on their cap height, which keeps them crisp and visually centred.
    const QFont font = m_fonts.font(face, size);
    const QFontMetrics fm(font);
    // Placed by the letters' ink, not their advance, so that side bearings never push a
    // letter out of its box.
    const QRect ink = fm.tightBoundingRect(text);
    // Left alignment corrects just a negative bearing: ink starting at -1 moves the text right by
    // 1, and a positive bearing stays as a small indent.
    int x = r.left() - qMin(0, ink.left());
    if (align & Qt::AlignRight)
        x = r.right() - ink.right();
    else if (align & Qt::AlignHCenter)
        x = r.left() + (r.width() - ink.width() + 1) / 2 - ink.left();
    // With a box 11 high and capitals of 7, the baseline is top + 9, leaving two free rows above
    // and two below the letters.
    int baseline = r.top() + (r.height() + fm.capHeight() + 1) / 2;
    if (align & Qt::AlignTop)
        baseline = r.top() + fm.capHeight();
    else if (align & Qt::AlignBottom)
        baseline = r.bottom() + 1 - fm.descent();
    // Must run before drawText, because record samples the background from the image and would
    // otherwise meet the letters themselves.
    if (m_log)
        record(r, text, inkOf(font, text, QPoint(x, baseline)), colour);
    m_p.save();
    m_p.setFont(font);
    m_p.setPen(colour);
    m_p.drawText(QPoint(x, baseline), text);
    m_p.restore();
}

void PanelKit::record(const QRect &box, const QString &text, const QRect &ink, const QColor &colour)
{
    CaptionRecord c;
    c.picture = m_pictureName;
    c.row = m_row;
    c.text = text;
    c.colour = colour;
    c.incidental = m_incidental;
    // Picture coordinates within the row: the painter is translated to the row's top.
    const QTransform t = m_p.transform();
    // The transform holds scale and row offset; the root of its determinant gives the scale, 2 for
    // a doubled picture.
    const qreal scale = qMax<qreal>(1.0, qSqrt(qAbs(t.determinant())));
    const QRect device = t.mapRect(QRectF(ink)).toAlignedRect();
    const QRect rowRect =
        m_p.hasClipping() ? t.mapRect(m_p.clipBoundingRect()).toAlignedRect() : device;
    const QRect rowTop =
        QTransform().scale(1 / scale, 1 / scale).mapRect(QRectF(rowRect)).toAlignedRect();
    // Divides by the scale, then subtracts the row's top. At scale 2, with a row starting at
    // device y 80, ink at device y 90 is stored as 45 - 40 = 5.
    c.ink = QTransform()
                .scale(1 / scale, 1 / scale)
                .mapRect(QRectF(device))
                .toAlignedRect()
                .translated(0, -rowTop.top());
    // True when the ink stays within both the caption's box and the row's clip; without a clip the
    // second test passes by itself.
    c.inside = box.contains(ink) && rowRect.contains(device);
    if (m_p.device() && m_p.device()->devType() == QInternal::Image) {
        const QImage *image = static_cast<const QImage *>(m_p.device());
        // Limited to the image, since pixel() needs valid coordinates. Of the opaque pixels in
        // this area, the one with the lowest contrast ratio is kept as the background.
        const QRect sample = device & image->rect();
        qreal worst = 1e9;
        for (int y = sample.top(); y <= sample.bottom(); ++y) {
            for (int x = sample.left(); x <= sample.right(); ++x) {
                const QRgb px = image->pixel(x, y);
                if (qAlpha(px) != 255)
                    continue;
                const qreal k = Contrast::ratio(QColor(px), colour);
                if (k < worst) {
                    worst = k;
                    c.background = QColor(px);
                    c.hasBackground = true;
                }
            }
        }
    }
    // m_log is not tested here; caption calls this only when a log is set.
    m_log->append(c);
}

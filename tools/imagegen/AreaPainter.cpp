/*
 * Paints the backgrounds of the mixer's name bar, meter field and scroll bar, and the handles that
 * move over them. The name bar and the meter field take a layout number from the picture's
 * options, and MixerLayouts turns it into strips, channels, names and port colours. A bad layout
 * or name bar width throws before anything is drawn. Painting goes from back to front through the
 * PanelKit, so the order of the calls decides what stays visible.
 */
#include "AreaPainter.h"

#include "MeterPainter.h"
#include "MixerLayouts.h"
#include "SkinColours.h"
#include "StripPainter.h"

#include <QLinearGradient>

#include <stdexcept>

using namespace SkinColours;

namespace {

int layoutOf(const PictureSpec &pic)
{
    // A missing option becomes -1 and so fails the same check as a number out of range.
    const int layout = pic.intOption(QStringLiteral("layout"), -1);
    if (layout < 0 || layout >= MixerLayouts::kLayoutCount)
        throw std::runtime_error(
            (pic.name + QStringLiteral(": layout= must be 0..7")).toStdString());
    return layout;
}

// Left edge and width of strip slot s in mixer-area coordinates: pairs are 102 pixels apart,
// the left strip of a pair is 51 wide, the right one 49.
QRect stripColumn(int slot)
{
    // Slot 3 is the right strip of pair 1: it starts at 102 + 51 = 153 and ends at 201, two pixels
    // before the next pair at 204. The height of 1 is a filler; callers use only left edge and
    // width.
    const int pair = slot / 2;
    return (slot % 2 == 0) ? QRect(102 * pair, 0, 51, 1) : QRect(102 * pair + 51, 0, 49, 1);
}

// Meter n starts at x = 25 + 33 n. Brackets, guide lines, wells and scales derive from these
// values, but the selection track in meterBack() has fixed coordinates and does not follow them.
constexpr int kMeterTop = 25;
constexpr int kMeterLeft = 25;
constexpr int kMeterPitch = 33;

// The number of a channel within its port ("ADAT B3" -> "3").
QString channelNumber(int channel)
{
    const QString name = MixerLayouts::channelName(channel);
    // Walks back over the trailing digits. A name without any leaves i at the end and gives an
    // empty string.
    qsizetype i = name.size();
    while (i > 0 && name.at(i - 1).isDigit())
        --i;
    return name.mid(i);
}

void grooveTrack(PanelKit &kit, const QRect &r)
{
    kit.fill(r, QColor(12, 12, 13));
    kit.bevel(r, QColor(6, 6, 7), QColor(84, 86, 91));
    kit.hline(r.left() + 2, r.right() - 2, r.center().y(), QColor(30, 31, 34));
}

void raisedBar(PanelKit &kit, const QRect &r, const QColor &top, const QColor &bottom)
{
    QPainter &p = kit.painter();
    // The painter belongs to the kit and serves later calls too, so antialiasing, brush and pen
    // must be put back.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom() + 1));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(QColor(8, 8, 9), 1));
    // The half pixel puts the one-pixel outline on pixel centres, which keeps it sharp and inside
    // r.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1.5), QPointF(r.right() - 3, r.top() + 1.5));
    p.restore();
}

void grip(PanelKit &kit, const QRect &r, int lines)
{
    const int cx = r.center().x();
    for (int i = 0; i < lines; ++i) {
        // Centres the group: five lines start at cx - 8, -4, 0, +4 and +8, each a dark column with
        // a light one beside it. The bar must be at least 9 pixels high, or the line ends cross.
        const int x = cx - (lines - 1) * 2 + i * 4;
        kit.vline(x, r.top() + 4, r.bottom() - 4, QColor(24, 24, 26));
        kit.vline(x + 1, r.top() + 4, r.bottom() - 4, QColor(255, 255, 255, 90));
    }
}

} // namespace

void AreaPainter::nameBar(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    const int layout = layoutOf(pic);
    const int strips = MixerLayouts::stripCount(layout);
    // The last right-hand strip, shifted by one, ends at 51 x strips - 4. With 16 strips that is
    // pixel 812, so the width is 813. The sum holds for even counts only.
    if (r.width() != MixerLayouts::kStripPitch * strips - 3)
        throw std::runtime_error(
            (pic.name + QStringLiteral(": width must be 51 x strips - 3")).toStdString());
    kit.fill(r, QColor(14, 14, 15));
    for (int s = 0; s < strips; ++s) {
        const int channel = MixerLayouts::channelAt(layout, s);
        // The bar is drawn one pixel right of the mixer area's left edge.
        const QRect column = stripColumn(s).translated(-1, 0);
        // The first column starts at -1, so its cell starts at 0. Cells are 49 and 47 pixels wide,
        // and the dark fill shows between them as the divider.
        const QRect cell(column.left() + 1, 1, column.width() - 2, r.height() - 2);
        kit.gradient(cell, QColor(46, 47, 51), QColor(30, 31, 34));
        kit.hline(cell.left(), cell.right(), cell.top(), QColor(70, 72, 77));
        kit.fill(QRect(cell.left(), cell.bottom() - 1, cell.width(), 2),
                 MixerLayouts::portColour(channel));
        // The two rows taken off the bottom keep the text clear of the port's colour stripe.
        kit.caption(cell.adjusted(1, 0, -1, -2), MixerLayouts::channelName(channel),
                    FontKit::CondensedBold, 9, QColor(226, 228, 231));
    }
}

void AreaPainter::meterBack(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    const int layout = layoutOf(pic);
    const int count = MixerLayouts::stripCount(layout);
    // The same meter kind, 2, goes to the row, well and scale calls below; they must change
    // together, or marks and meters no longer line up.
    const MeterPainter::Kind meter = MeterPainter::kind(2);
    kit.panel(r);

    // Port groups: a caption and a coloured bracket over the meters of each port.
    int s = 0;
    // Only neighbouring strips are joined: e runs to the last strip of the same port, and the next
    // group starts after it. The bound is tested first, so channelAt() is never asked for a strip
    // past the end.
    while (s < count) {
        const int channel = MixerLayouts::channelAt(layout, s);
        const QString port = MixerLayouts::portName(channel);
        int e = s;
        while (e + 1 < count
               && MixerLayouts::portName(MixerLayouts::channelAt(layout, e + 1)) == port)
            ++e;
        // Five pixels stay free on both sides of the group's meters. Neighbouring brackets keep a
        // gap only while a meter is at most 20 pixels wide.
        const int left = kMeterLeft + kMeterPitch * s - 6;
        const int right = kMeterLeft + kMeterPitch * e + meter.width + 5;
        const QColor colour = MixerLayouts::portColour(channel);
        kit.hline(left, right, 11, colour);
        kit.vline(left, 11, 13, colour);
        kit.vline(right, 11, 13, colour);
        // The cap leaves at least two pixels of the bracket's line at either end, however long the
        // port name is.
        const int textWidth =
            qMin(right - left - 3, kit.captionWidth(port, FontKit::SansBold, 9) + 8);
        // Covers rows 1 to 12 and so breaks the line at row 11 behind the caption; it has to come
        // after the line and before the text.
        kit.fill(QRect(left + (right - left + 1 - textWidth) / 2, 1, textWidth, 12),
                 QColor(36, 37, 40));
        kit.caption(QRect(left + 1, 1, right - left - 1, 10), port, FontKit::SansBold, 9, colour);
        s = e + 1;
    }

    // Guide lines across the meter field at the scale marks.
    const int fieldRight = kMeterLeft + kMeterPitch * (count - 1) + meter.width;
    // Drawn before the wells, which go on top. The line at 0 dB has its own colour and is less
    // transparent.
    for (int db : {0, 6, 12, 18, 24, 30, 40, 60}) {
        const int y = kMeterTop + MeterPainter::ledRow(2, MeterPainter::ledForDb(2, -db));
        kit.hline(kMeterLeft - 3, fieldRight + 3, y,
                  db == 0 ? QColor(236, 190, 70, 40) : QColor(255, 255, 255, 14));
    }
    for (int n = 0; n < count; ++n) {
        const int x = kMeterLeft + kMeterPitch * n;
        kit.caption(QRect(x - 8, 14, meter.width + 16, 9),
                    channelNumber(MixerLayouts::channelAt(layout, n)), FontKit::SansBold, 9,
                    kCaption);
        MeterPainter::meterWell(kit, 2, QPoint(x, kMeterTop));
    }
    // Scales left of the first and right of the last meter, "dB" over each.
    const int scaleRight = fieldRight + 4;
    for (int left : {2, scaleRight}) {
        StripPainter::meterScale(kit, 2, kMeterTop, left, left + 17);
        kit.caption(QRect(left, 14, 18, 9), QStringLiteral("dB"), FontKit::Condensed, 8,
                    kCaptionDim);
    }

    // The selection bar's track; only layouts with more than 16 strips can scroll.
    if (count > 16) {
        // The widths differ by 198 pixels, six meter pitches, so 592 matches 18 strips. Another
        // count above 16 would get 592 as well.
        const QRect track = count == 24 ? QRect(13, 142, 790, 13) : QRect(13, 142, 592, 13);
        grooveTrack(kit, track);
    } else {
        // Without a track, a dark and a light line run at the height of its middle.
        kit.hline(13, fieldRight + 4, 148, QColor(20, 20, 22));
        kit.hline(13, fieldRight + 4, 149, QColor(66, 68, 73));
    }
}

void AreaPainter::scrollBack(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    kit.panel(r);
    kit.hline(0, r.width() - 1, 0, QColor(16, 16, 18));
    // Only "none" stops here, with the plain panel and its top line; a missing option still gives
    // the groove.
    if (pic.option(QStringLiteral("groove")) == QLatin1String("none"))
        return;
    grooveTrack(kit, QRect(12, 5, r.width() - 24, 16));
    // The end pieces take the 12 pixels left free on each side, so they meet the groove without
    // overlapping it.
    kit.recessAround(QRect(0, 5, 12, 16));
    kit.recessAround(QRect(r.width() - 12, 5, 12, 16));
}

void AreaPainter::scrollHandle(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    raisedBar(kit, r, QColor(112, 115, 121), QColor(64, 66, 71));
    kit.fill(QRect(r.left() + 3, r.bottom() - 2, r.width() - 6, 1), QColor(16, 155, 190, 150));
    grip(kit, r, 5);
}

void AreaPainter::selectHandle(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    QPainter &p = kit.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom() + 1));
    g.setColorAt(0, QColor(60, 200, 236, 210));
    g.setColorAt(1, QColor(12, 110, 140, 210));
    // The fill is partly transparent, unlike that of raisedBar(), so what lies beneath the handle
    // can show through.
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 230, 250), 1));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.restore();
    // The taller rectangle makes the lines end 2 pixels from the edges instead of 4.
    grip(kit, r.adjusted(0, -2, 0, 2), 5);
}

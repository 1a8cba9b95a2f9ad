/*
 * Draws the static backgrounds of the setup and about pages: frame, titled boxes, captions and
 * wells left empty. pageFrame goes first on both pages because later drawing lies over it;
 * setupPage then ends with deviceRear, and aboutPage calls deviceFront for its device drawing. The
 * two pages use picture coordinates and expect a picture starting at (0, 0), while the two device
 * drawings are placed relative to the rectangle they are given. Boxes and captions go through
 * PanelKit; round shapes go straight to its painter, whose state is saved and restored around such
 * blocks.
 */
#include "PagePainter.h"

#include "KnobPainter.h"
#include "MeterPainter.h"
#include "SkinColours.h"
#include "StripPainter.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

using namespace SkinColours;

namespace {

// A black field 20 pixels high with no text in it. The default width leaves 10 pixels either side
// inside the 163-wide boxes: a box covering 9 to 171 holds a well covering 19 to 161.
void listWell(PanelKit &kit, int x, int y, int width = 143)
{
    kit.fill(QRect(x, y, width, 20), QColor(0, 0, 0));
    kit.recessAround(QRect(x, y, width, 20));
}

void subCaption(PanelKit &kit, const QRect &r, const QString &text)
{
    kit.caption(r, text, FontKit::SansBold, 9, kCaption, Qt::AlignLeft | Qt::AlignVCenter);
}

void chassis(PanelKit &kit, const QRect &r)
{
    QPainter &p = kit.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
    g.setColorAt(0, QColor(74, 76, 82));
    g.setColorAt(0.08, QColor(50, 52, 57));
    g.setColorAt(1, QColor(28, 29, 32));
    p.setBrush(g);
    p.setPen(QPen(QColor(6, 6, 7), 1.2));
    // The half-pixel inset runs the outline along pixel centres; without it about half of the
    // pen's width would fall outside r.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The highlight starts and stops 8 pixels in, which is the corner radius, so it does not run
    // into the rounded corners.
    p.drawLine(QPointF(r.left() + 8, r.top() + 2.5), QPointF(r.right() - 8, r.top() + 2.5));
    p.restore();
}

// Everything scales with radius: the dark opening takes 0.72 of it. With xlr set, three pins are
// placed at offsets multiplied by the radius, so at radius 11 the upper two stand about 3.5 pixels
// left and right of the centre. Otherwise a single disc fills the middle.
void socket(QPainter &p, const QPointF &c, qreal radius, bool xlr)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ring(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.5);
    ring.setColorAt(0, QColor(200, 202, 206));
    ring.setColorAt(1, QColor(80, 82, 86));
    p.setPen(QPen(QColor(10, 10, 11), 1));
    p.setBrush(ring);
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(12, 12, 13));
    p.drawEllipse(c, radius * 0.72, radius * 0.72);
    if (xlr) {
        p.setBrush(QColor(160, 162, 166));
        p.setPen(Qt::NoPen);
        for (const QPointF &d : {QPointF(-0.32, -0.22), QPointF(0.32, -0.22), QPointF(0, 0.34)})
            p.drawEllipse(c + d * radius, radius * 0.1, radius * 0.1);
    } else {
        // The thin dark pen from the ring is still set here, so this disc is outlined, unlike the
        // pins.
        p.setBrush(QColor(150, 152, 156));
        p.drawEllipse(c, radius * 0.3, radius * 0.3);
    }
    p.restore();
}

} // namespace

void PagePainter::pageFrame(PanelKit &kit, const QRect &r)
{
    kit.panel(r);
    kit.bevel(r, QColor(78, 80, 85), QColor(12, 12, 13));
    // The points are built from r's width and height alone, so r has to start at (0, 0) for the
    // screws to land in its corners.
    for (const QPointF &c :
         {QPointF(7.5, 7.5), QPointF(r.width() - 8.5, 7.5), QPointF(7.5, r.height() - 8.5),
          QPointF(r.width() - 8.5, r.height() - 8.5)})
        kit.screw(c, 3.2);
}

void PagePainter::setupPage(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    pageFrame(kit, r);
    kit.fill(QRect(22, 17, 4, 16), kAccent);
    kit.caption(QRect(32, 14, 400, 22), QStringLiteral("SETUP"), FontKit::SansBold, 15, kTitle,
                Qt::AlignLeft | Qt::AlignVCenter);
    kit.caption(QRect(560, 14, 412, 22),
                QStringLiteral("device-wide settings and editor preferences"), FontKit::Sans, 11,
                kCaptionDim, Qt::AlignRight | Qt::AlignVCenter);

    // GENERAL SETTINGS: control panel, high-pass frequency, digital port modes.
    kit.section(QRect(9, 48, 163, 292), QStringLiteral("GENERAL SETTINGS"));
    subCaption(kit, QRect(19, 74, 143, 11), QStringLiteral("DRIVER"));
    // Same size and place as a list well would have, but without the black fill, so the panel
    // shows through.
    kit.recessAround(QRect(19, 88, 143, 20));
    subCaption(kit, QRect(19, 125, 143, 11), QStringLiteral("HPF"));
    listWell(kit, 19, 139);
    subCaption(kit, QRect(19, 172, 143, 11), QStringLiteral("DIGITAL MODE"));
    kit.hline(19, 161, 184, QColor(16, 155, 190, 150));
    // Each port block is 52 high and they start 70 apart, which leaves 18 pixels between them.
    for (const auto &[title, y] : {std::pair{QStringLiteral("OPTICAL A"), 190},
                                   std::pair{QStringLiteral("OPTICAL B"), 260}}) {
        kit.fill(QRect(19, y, 66, 52), QColor(26, 27, 29));
        kit.bevel(QRect(19, y, 66, 52), QColor(12, 12, 13), QColor(66, 68, 73));
        kit.caption(QRect(22, y + 2, 61, 48), title, FontKit::SansBold, 9, kTitle);
        kit.caption(QRect(88, y, 52, 19), QStringLiteral("ADAT"), FontKit::SansBold, 9, kCaption,
                    Qt::AlignRight | Qt::AlignVCenter);
        kit.caption(QRect(88, y + 33, 52, 19), QStringLiteral("S/PDIF"), FontKit::SansBold, 9,
                    kCaption, Qt::AlignRight | Qt::AlignVCenter);
        kit.recessAround(QRect(143, y, 19, 19));
        // The lower key well starts 33 down and is 19 high, so it ends level with the 52-high name
        // box on its left.
        kit.recessAround(QRect(143, y + 33, 19, 19));
    }

    // EDITOR SETTINGS: the editor's own mouse modes and the window zoom.
    kit.section(QRect(9, 370, 163, 154), QStringLiteral("EDITOR SETTINGS"));
    subCaption(kit, QRect(19, 402, 143, 11), QStringLiteral("KNOB MOUSE CONTROL"));
    listWell(kit, 19, 417);
    subCaption(kit, QRect(19, 453, 143, 11), QStringLiteral("SLIDER MOUSE CONTROL"));
    listWell(kit, 19, 468);
    subCaption(kit, QRect(19, 496, 60, 20), QStringLiteral("ZOOM"));
    // Starting at 82 and 80 wide, this well ends at the same right edge as the 143-wide wells
    // above it, which start at 19.
    listWell(kit, 82, 496, 80);

    // OUTPUT ROUTING: a source list under each output name, three columns of four.
    kit.section(QRect(236, 48, 522, 230), QStringLiteral("OUTPUT ROUTING"));
    for (int col = 0; col < 3; ++col) {
        // Column starts are 248, 425 and 602; the last well then ends at 744, inside the box that
        // runs to 757.
        const int x = 248 + 177 * col;
        // A dark line beside a lighter one reads as a groove. The first column has none, since x -
        // 12 would be 236, the left edge of the box itself.
        if (col > 0) {
            kit.vline(x - 12, 74, 266, QColor(18, 18, 20));
            kit.vline(x - 11, 74, 266, QColor(66, 68, 73));
        }
        for (int row = 0; row < 4; ++row) {
            const int y = 71 + 51 * row;
            // The 15 rows between y and this rule are left blank for the output name, which is not
            // lettered here.
            kit.hline(x, x + 142, y + 15, QColor(58, 60, 65));
            listWell(kit, x, y + 17);
        }
    }

    // OUTPUT LEVEL KNOB: per line output pair, the device-knob key, the dial and its level.
    kit.section(QRect(768, 48, 214, 230), QStringLiteral("OUTPUT LEVEL KNOB"));
    subCaption(kit, QRect(780, 71, 60, 11), QStringLiteral("LINE OUT"));
    kit.caption(QRect(899, 71, 49, 11), QStringLiteral("[dB]"), FontKit::SansBold, 9, kCaption);
    for (int row = 0; row < 4; ++row) {
        // The same 51-pixel pitch as the routing rows. Row 0 is lettered 1/2 and row 3, at y 241,
        // is lettered 7/8.
        const int y = 88 + 51 * row;
        kit.recessAround(QRect(780, y, 19, 19));
        kit.caption(QRect(805, y, 36, 19),
                    QStringLiteral("%1/%2").arg(2 * row + 1).arg(2 * row + 2), FontKit::SansBold,
                    10, kTitle, Qt::AlignLeft | Qt::AlignVCenter);
        // Scale around the dial: eleven marks over its -150..150 degree sweep.
        QPainter &p = kit.painter();
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The centre of the 28 x 28 dial box drawn below: 853 + 14 and y - 4 + 14. Moving the box
        // means moving this point too, or the scale no longer surrounds the dial.
        const QPointF c(867, y + 10);
        for (int i = 0; i <= 10; ++i) {
            // Angles count clockwise from straight up, as in KnobPainter::rowAngle, hence the sine
            // for x and the negated cosine for y. Mark 0 is at -150 degrees, mark 5 points
            // straight up and mark 10 is at 150; the two end marks are brighter.
            const qreal a = qDegreesToRadians(-150.0 + 30.0 * i);
            const QPointF d(qSin(a), -qCos(a));
            p.setPen(QPen(i == 0 || i == 10 ? QColor(210, 212, 216) : kScaleMark, 1.0));
            p.drawLine(c + d * 16.5, c + d * 19.0);
        }
        p.restore();
        // The marks begin 16.5 pixels from the centre, beyond the 14-pixel half-width of this box,
        // so they stay visible at its sides.
        StripPainter::knobWell(kit, QRect(853, y - 4, 28, 28), false);
        kit.fill(QRect(899, y + 3, 49, 13), QColor(16, 16, 18));
        kit.recessAround(QRect(899, y + 3, 49, 13));
        // No divider after the last row: at y 241 it would fall on 281, below the box, which ends
        // at 277.
        if (row < 3)
            kit.hline(780, 970, y + 40, QColor(44, 46, 50));
    }

    // The rear panel with the outputs the routing lists feed.
    deviceRear(kit, QRect(236, 300, 746, 224));
}

void PagePainter::deviceRear(PanelKit &kit, const QRect &r)
{
    kit.section(r, QStringLiteral("KX460 REAR PANEL"));
    // The larger top margin keeps the section title clear of the chassis.
    const QRect body = r.adjusted(14, 32, -14, -14);
    chassis(kit, body);
    QPainter &p = kit.painter();
    // The common line for all connectors: sockets are centred on it, ports and the USB opening are
    // placed from it, and the numbers go 18 pixels below.
    const int y = body.top() + 62;
    const int x0 = body.left() + 30;
    for (int i = 0; i < 8; ++i) {
        const QPointF c(x0 + 38 * i, y);
        socket(p, c, 12, false);
        kit.caption(QRect(int(c.x()) - 16, y + 18, 32, 10), QString::number(i + 1),
                    FontKit::SansBold, 9, kCaption);
    }
    kit.caption(QRect(x0 - 14, body.top() + 20, 300, 12), QStringLiteral("LINE OUT"),
                FontKit::SansBold, 10, kTitle, Qt::AlignLeft | Qt::AlignVCenter);
    // Eight socket pitches plus a gap of 40. With r starting at 236, x0 is 280, so the two ports
    // start at 624 and 714.
    const int ox = x0 + 8 * 38 + 40;
    for (int i = 0; i < 2; ++i) {
        const QRect port(ox + 90 * i, y - 14, 30, 26);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(6, 6, 7), 1));
        p.setBrush(QColor(18, 18, 20));
        p.drawRoundedRect(QRectF(port), 4, 4);
        p.setBrush(QColor(120, 24, 20));
        p.drawEllipse(QRectF(port.center().x() - 3, port.center().y() - 3, 7, 7));
        p.restore();
        kit.caption(QRect(port.left() - 24, body.top() + 20, 80, 12),
                    i == 0 ? QStringLiteral("OPTICAL A") : QStringLiteral("OPTICAL B"),
                    FontKit::SansBold, 10, kTitle);
        kit.caption(QRect(port.left() - 24, y + 18, 80, 10), QStringLiteral("IN / OUT"),
                    FontKit::Condensed, 9, kCaption);
    }
    const QRect usb(body.right() - 96, y - 10, 22, 18);
    kit.fill(usb, QColor(10, 10, 11));
    kit.frame(usb, QColor(150, 152, 156));
    // Leaves a 14 x 4 tongue inside the 22 x 18 opening.
    kit.fill(usb.adjusted(4, 5, -4, -9), QColor(90, 92, 96));
    kit.caption(QRect(usb.left() - 20, body.top() + 20, 62, 12), QStringLiteral("USB"),
                FontKit::SansBold, 10, kTitle);
    kit.caption(
        QRect(body.left() + 16, body.bottom() - 24, 500, 12),
        QStringLiteral("Routing sources are chosen per output pair in OUTPUT ROUTING above."),
        FontKit::Sans, 10, kCaptionDim, Qt::AlignLeft | Qt::AlignVCenter);
}

void PagePainter::deviceFront(PanelKit &kit, const QRect &r)
{
    chassis(kit, r);
    QPainter &p = kit.painter();
    // Reference height for the whole front: knobs, sockets, meters and their captions are offset
    // from it, so changing it moves them together. The 4 extra pixels make room for the lettering
    // at the top.
    const int cy = r.top() + r.height() / 2 + 4;
    kit.caption(QRect(r.left() + 22, r.top() + 14, 120, 18), QStringLiteral("KX460"),
                FontKit::SansBold, 16, kTitle, Qt::AlignLeft | Qt::AlignVCenter);
    kit.caption(QRect(r.left() + 22, r.top() + 32, 200, 11), QStringLiteral("USB AUDIO INTERFACE"),
                FontKit::Sans, 9, kCaptionDim, Qt::AlignLeft | Qt::AlignVCenter);
    // The eight analog inputs, each with its gain knob above it.
    for (int i = 0; i < 8; ++i) {
        // A pitch of 27 leaves 5 pixels between sockets of radius 11.
        const QPointF c(r.left() + 34 + 27 * i, cy + 14);
        socket(p, c, 11, true);
        // The knob box is 18 wide and centred over the socket. Pointers run from -90 degrees on
        // the first input to 85 on the eighth, so the knobs look individually set.
        KnobPainter::drawKnob(p, QRectF(c.x() - 9, cy - 30, 18, 18), false, -90 + 25 * i);
        kit.caption(QRect(int(c.x()) - 14, cy + 29, 28, 10), QStringLiteral("IN %1").arg(i + 1),
                    FontKit::SansBold, 8, kCaption);
    }
    const int mx = r.left() + 250;
    for (int m = 0; m < 8; ++m) {
        const QPoint tl(mx + 10 * m, cy - 36);
        // One pixel larger on each side than the 4 x 76 column of meter type 1, which gives the
        // column a dark border.
        kit.fill(QRect(tl - QPoint(1, 1), QSize(6, 78)), QColor(4, 4, 5));
        // The unlit column has to come before the lit rows, which are painted over it.
        MeterPainter::darkColumn(kit, 1, tl);
        // Light the lower part of each column to show a signal.
        const int lit = 14 + (m * 7) % 17;
        // The heights are a fixed pattern, so the picture comes out the same each time. For m = 7,
        // 49 % 17 is 15 and 29 LEDs light: 1 to 17 green, 18 to 29 yellow. ledRow counts upwards
        // from the bottom, so the fill is one row per LED and the gap rows stay dark.
        for (int n = 1; n <= lit; ++n) {
            const int y = tl.y() + MeterPainter::ledRow(1, n);
            const QColor c = n > 29 ? QColor(255, 140, 34)
                : n > 17            ? QColor(240, 214, 52)
                                    : QColor(70, 226, 92);
            kit.fill(QRect(tl.x(), y, 4, 1), c);
        }
    }
    kit.caption(QRect(mx - 6, cy + 44, 90, 10), QStringLiteral("LEVEL"), FontKit::SansBold, 9,
                kCaption);
    for (int i = 0; i < 2; ++i) {
        // With sockets at 362 and 396 from the left, their midpoint is 379, where the 78-wide
        // PHONES caption is also centred.
        const QPointF c(r.left() + 362 + 34 * i, cy + 14);
        socket(p, c, 12, false);
        kit.caption(QRect(int(c.x()) - 12, cy + 32, 24, 10), QString::number(i + 1),
                    FontKit::SansBold, 9, kCaption);
    }
    kit.caption(QRect(r.left() + 340, cy - 14, 78, 10), QStringLiteral("PHONES"), FontKit::SansBold,
                9, kCaption);
    KnobPainter::drawKnob(p, QRectF(r.right() - 66, cy - 30, 48, 48), true, 40);
    kit.caption(QRect(r.right() - 72, cy + 24, 60, 10), QStringLiteral("MONITOR"),
                FontKit::SansBold, 9, kCaption);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 210, 240));
    p.drawEllipse(QPointF(r.right() - 22, r.top() + 20), 2.5, 2.5);
    p.restore();
}

void PagePainter::aboutPage(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    pageFrame(kit, r);

    // Program name and the version panel: the labels and the update key are placed on it.
    kit.section(QRect(22, 40, 400, 196), QStringLiteral("ABOUT"));
    // Measured with the same face and size as the caption below. Change them together, or the gap
    // of 8 pixels before the model name will no longer hold.
    const int deskWidth = kit.captionWidth(QStringLiteral("ctrlDesk"), FontKit::Sans, 24);
    kit.caption(QRect(35, 66, deskWidth, 30), QStringLiteral("ctrlDesk"), FontKit::Sans, 24, kTitle,
                Qt::AlignLeft | Qt::AlignVCenter);
    kit.caption(QRect(35 + deskWidth + 8, 66, 120, 30), QStringLiteral("KX460"), FontKit::SansBold,
                24, kAccentBright, Qt::AlignLeft | Qt::AlignVCenter);
    kit.hline(35, 408, 101, QColor(16, 155, 190, 170));
    for (int y : {127, 146, 165, 184})
        kit.hline(35, 300, y, QColor(50, 52, 56));
    kit.caption(QRect(226, 110, 180, 15), QStringLiteral("EDITOR"), FontKit::SansBold, 9,
                kCaptionDim, Qt::AlignRight | Qt::AlignVCenter);
    kit.caption(QRect(226, 131, 180, 15), QStringLiteral("FIRMWARE"), FontKit::SansBold, 9,
                kCaptionDim, Qt::AlignRight | Qt::AlignVCenter);
    kit.recessAround(QRect(35, 195, 144, 20));

    // The device itself.
    kit.section(QRect(446, 40, 522, 196), QStringLiteral("DEVICE"));
    // Leaves 16 pixels free on the left and right of the section, and 32 above for its title.
    deviceFront(kit, QRect(462, 72, 490, 150));

    // What the editor covers.
    kit.section(QRect(22, 256, 946, 118), QStringLiteral("THE MIXER ON YOUR DESK"));
    // The loop below has a fixed count of 3, so an added line also needs that bound raised. A
    // fourth would start at y 356 and end at 369, still inside the box. The parentheses mark two
    // literals that join into one line.
    const char *lines[] = {
        "Up to 24 input channels: 8 analog inputs and two optical ports (ADAT or S/PDIF).",
        "Four independent monitor mixes, two headphone outputs, DAW return and master section.",
        ("Channel strip effects and a reverb, edited in their own windows; 20 scenes kept with the "
         "setup."),
    };
    for (int i = 0; i < 3; ++i)
        kit.caption(QRect(38, 290 + 22 * i, 900, 14), QString::fromUtf8(lines[i]), FontKit::Sans,
                    11, kCaption, Qt::AlignLeft | Qt::AlignVCenter);

    // The badge at (866, 394) is the spot a press on the about view looks for.
    const QRect badge(866, 394, 14, 16);
    kit.gradient(badge, QColor(96, 98, 104), QColor(44, 45, 49));
    kit.bevel(badge, QColor(140, 142, 148), QColor(12, 12, 13));
    // The maker's badge and name are a logotype.
    kit.setIncidentalCaptions(true);
    kit.caption(badge.adjusted(1, 1, -1, -1), QStringLiteral("V"), FontKit::SansBold, 10,
                QColor(20, 20, 22));
    // The right-aligned name ends 8 pixels short of the badge.
    kit.caption(QRect(600, 394, 258, 16), QStringLiteral("Varnak"), FontKit::SansBold, 11,
                kCaptionDim, Qt::AlignRight | Qt::AlignVCenter);
    // The flag holds for the captions drawn while it is set. Left on, it would also exempt the
    // line below from the contrast that ordinary text has to meet.
    kit.setIncidentalCaptions(false);
    kit.caption(QRect(38, 500, 700, 14), QStringLiteral("ctrlDesk KX460 editor for Linux"),
                FontKit::Sans, 10, kCaptionDim, Qt::AlignLeft | Qt::AlignVCenter);
}

/*
 * Draws one state of a key, tab or small button per call. Every public drawing routine passes the
 * row through stateOf(), picks colours for that state and paints from the back forwards: body,
 * lamp or glow, then the mark or label. Keys, squares and scroll keys share keyBody() for the
 * shaded face; litLook() chooses the letters of a lit key by measured contrast. Captions of
 * disabled keys and view tabs are flagged as incidental on the kit before they are drawn, because
 * the flag has to be set when the caption is made.
 */
#include "ButtonPainter.h"

#include "Contrast.h"
#include "KeyGlyphs.h"
#include "SkinColours.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <stdexcept>

using namespace SkinColours;

namespace {

const QColor kDarkText(20, 18, 10);
const QColor kLightText(255, 255, 255);
// The glow of a lit key adds at most this much white over its face.
constexpr int kGlowAlpha = 36;

QColor withGlow(const QColor &c)
{
    // Moves a channel 36/255 of the way to white, in whole numbers: 0 becomes 36, 100 becomes 121
    // and 255 stays.
    const auto mix = [](int v) { return v + (255 - v) * kGlowAlpha / 255; };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// Face and text of a lit key. Dark letters on lamps bright enough for them (yellow,
// green, amber, blue); white letters on deep lamps, whose face is darkened until the
// letters stand out by 4.5:1 everywhere on it, glow included.
struct LitLook {
    QColor top;
    QColor bottom;
    QColor text;
};

LitLook litLook(const QColor &lamp)
{
    // Dark letters are tested against the bottom of the face, its darkest part and so their worst
    // case. The extra 0.2 is headroom over the 4.5 limit.
    LitLook look{lamp, lamp.darker(118), kDarkText};
    if (Contrast::ratio(look.bottom, kDarkText) >= Contrast::kText + 0.2)
        return look;
    // White letters have their worst case at the top with the full glow over it, so that is what
    // the loop measures.
    look.text = kLightText;
    for (int i = 0;
         i < 40 && Contrast::ratio(withGlow(look.top), kLightText) < Contrast::kText + 0.2; ++i) {
        // A step divides the brightness by 1.04, and the bottom is derived again from the new top
        // so the shading keeps its depth. The limit of 40 steps guarantees an end; by then the
        // brightness is down to about a fifth, and the colour reached is returned whether or not
        // it passes.
        look.top = look.top.darker(104);
        look.bottom = look.top.darker(118);
    }
    return look;
}

// Expects a body already inset by half a pixel, so that the outline is crisp. A fully transparent
// highlight means none; pass QColor(0, 0, 0, 0) for that, since a default-constructed QColor
// reports an alpha of 255.
void keyBody(QPainter &p, const QRectF &body, const QColor &top, const QColor &bottom,
             const QColor &outline, const QColor &highlight)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(outline, 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 2.2, 2.2);
    if (highlight.alpha() > 0) {
        p.setPen(QPen(highlight, 1));
        p.drawLine(QPointF(body.left() + 2.5, body.top() + 1.5),
                   QPointF(body.right() - 2.5, body.top() + 1.5));
    }
    p.restore();
}

void keyLabel(PanelKit &kit, const PictureSpec &pic, const QRect &face, const QColor &colour)
{
    QPainter &p = kit.painter();
    const QString glyph = pic.option(QStringLiteral("icon"));
    if (!glyph.isEmpty()) {
        // The icon gets a square as large as the face's shorter side. center() names a whole pixel
        // and the added half is its middle: a face 17 wide starting at 2 gives 10.5, its exact
        // centre.
        const qreal s = qMin(face.width(), face.height());
        const QRectF box(face.center().x() + 0.5 - s / 2, face.center().y() + 0.5 - s / 2, s, s);
        KeyGlyphs::draw(p, glyph, box, colour);
        return;
    }
    const QString text = pic.option(QStringLiteral("caption"));
    if (text.isEmpty())
        throw std::runtime_error(
            (pic.name + QStringLiteral(": a key needs icon= or caption=")).toStdString());
    // Bold when it fits, else the regular face; the text may use the key's full width
    // less one pixel each side.
    const QRect area = face.adjusted(-1, 0, 1, 0);
    // The face is four pixels lower than the key, so keys from 18 pixels high prefer size 9 and
    // lower ones 8; a single character gets 12.
    const int preferred = text.size() <= 1 ? 12 : face.height() >= 14 ? 9 : 8;
    // The bold width is measured at the minimum size, not at the preferred one, so bold can be
    // chosen for a text that would be too wide at the preferred size.
    const bool boldFits =
        kit.captionWidth(text, FontKit::CondensedBold, FontKit::kMinimumPixelSize) <= area.width();
    kit.caption(area, text, boldFits ? FontKit::CondensedBold : FontKit::Condensed, preferred,
                colour, Qt::AlignCenter);
}

} // namespace

// The same row number can mean different states: row 1 is Pressed in a two-row picture but On in
// one with three or four. Apart from two rows, the count is not looked at, and a row past 2 counts
// as Disabled.
ButtonPainter::State ButtonPainter::stateOf(int rows, int row)
{
    if (rows == 2)
        return row == 0 ? Off : Pressed;
    switch (row) {
    case 0:
        return Off;
    case 1:
        return On;
    case 2:
        return Pressed;
    default:
        return Disabled;
    }
}

// An icon= takes precedence over caption=, and a key with neither throws from keyLabel() after its
// body has been painted.
void ButtonPainter::key(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    QPainter &p = kit.painter();
    const State state = stateOf(pic.rows, row);
    const QColor lamp = SkinColours::lamp(pic.option(QStringLiteral("lit")));
    const QRectF body = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QRect face = r.adjusted(2, 2, -2, -2);
    QColor text = kKeyText;
    switch (state) {
    case Off:
        keyBody(p, body, QColor(82, 84, 89), QColor(56, 57, 61), kEdgeDark,
                QColor(255, 255, 255, 40));
        break;
    case On: {
        const LitLook look = litLook(lamp);
        keyBody(p, body, look.top, look.bottom, kEdgeDark, QColor(255, 255, 255, 110));
        // A soft glow from the middle of the lit key.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The glow is strongest at the centre and fades out at 0.6 of the longer side. Its peak
        // must stay kGlowAlpha, since litLook() reckons with exactly that much white under the
        // letters.
        QRadialGradient glow(body.center(), qMax(body.width(), body.height()) * 0.6);
        glow.setColorAt(0, QColor(255, 255, 255, kGlowAlpha));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(body.adjusted(1, 1, -1, -1), 2, 2);
        p.restore();
        text = look.text;
        break;
    }
    case Pressed: {
        // This tests the state, not the row number, so the option would also change row 1 of a
        // two-row picture.
        if (pic.option(QStringLiteral("third")) == QLatin1String("dimmed")) {
            // A key that toggles on press has no pressed look; its third row is the lamp
            // held low: off for another reason than the user's own press.
            keyBody(p, body, lamp.darker(330), lamp.darker(420), lamp.darker(180),
                    QColor(255, 255, 255, 24));
            // For a lamp of full brightness 255 the face runs from about 77 down to 60. lighter()
            // cannot raise such a lamp further, so Qt takes away saturation instead and the
            // letters turn paler.
            text = lamp.lighter(150);
            break;
        }
        // Pushed in: darker, shaded from the top, a hint of the lamp, label moved down.
        QColor tint = lamp;
        // An alpha of 60 lets a little under a quarter of the lamp colour through.
        tint.setAlpha(60);
        keyBody(p, body, QColor(38, 39, 42), QColor(60, 61, 65), kEdgeDark, QColor(0, 0, 0, 0));
        p.fillRect(r.adjusted(2, 2, -2, -2), tint);
        face.translate(0, 1);
        text = QColor(220, 222, 226);
        break;
    }
    case Disabled:
        keyBody(p, body, kKeyDisabledFace, kKeyDisabledFace.darker(110), QColor(28, 28, 28),
                QColor(0, 0, 0, 0));
        text = kKeyDisabledText;
        // A disabled key's caption is meant to recede.
        kit.setIncidentalCaptions(true);
        break;
    }
    // The label comes last, over the glow or tint, using the face and text colour the state has
    // settled on.
    keyLabel(kit, pic, face, text);
}

void ButtonPainter::viewTab(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    QPainter &p = kit.painter();
    const State state = stateOf(pic.rows, row);
    // These starting colours are the Off look; the branches below replace them for the other
    // states.
    QColor top(64, 66, 71), bottom(44, 45, 49), text(182, 184, 189);
    if (state == On) {
        top = QColor(96, 100, 108);
        bottom = QColor(70, 73, 79);
        text = QColor(255, 255, 255);
    } else if (state == Pressed) {
        top = QColor(34, 35, 38);
        bottom = QColor(52, 54, 58);
        text = QColor(210, 212, 216);
    } else if (state == Disabled) {
        top = bottom = QColor(46, 46, 46);
        text = QColor(88, 88, 88);
        kit.setIncidentalCaptions(true);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tab;
    // The bottom is not inset and the path is left open there, so the outline has no base line and
    // the tab runs into whatever lies below it. The fill closes the shape by itself.
    const QRectF b = QRectF(r).adjusted(0.5, 0.5, -0.5, 0);
    tab.moveTo(b.left(), b.bottom());
    tab.lineTo(b.left(), b.top() + 3);
    tab.quadTo(b.left(), b.top(), b.left() + 3, b.top());
    tab.lineTo(b.right() - 3, b.top());
    tab.quadTo(b.right(), b.top(), b.right(), b.top() + 3);
    tab.lineTo(b.right(), b.bottom());
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(kEdgeDark, 1));
    p.drawPath(tab);
    p.restore();
    if (state == On)
        kit.fill(QRect(r.left() + 3, r.top() + 1, r.width() - 6, 2), kAccentBright);
    // The caption box starts at row 4, below the accent strip in rows 1 and 2 of a selected tab.
    kit.caption(r.adjusted(2, 4, -2, -1), pic.option(QStringLiteral("caption")),
                FontKit::CondensedBold, 9, text);
}

void ButtonPainter::outputTab(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    QPainter &p = kit.painter();
    const State state = stateOf(pic.rows, row);
    QColor top(66, 68, 73), bottom(46, 47, 51), edge(kEdgeDark);
    if (state == On) {
        top = QColor(40, 190, 232);
        bottom = QColor(12, 128, 162);
    } else if (state == Pressed) {
        top = QColor(8, 84, 106);
        bottom = QColor(14, 112, 140);
    } else if (state == Disabled) {
        top = bottom = QColor(46, 46, 46);
        edge = QColor(30, 30, 30);
    }
    // The tab opens to the left, towards the mixer; its right corners are rounded.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The right side is pulled in by two pixels more than the others, leaving two empty columns
    // beyond the outline.
    const QRectF b = QRectF(r).adjusted(0.5, 0.5, -2.5, -0.5);
    QPainterPath tab;
    tab.moveTo(b.left(), b.top());
    tab.lineTo(b.right() - 4, b.top());
    tab.quadTo(b.right(), b.top(), b.right(), b.top() + 4);
    tab.lineTo(b.right(), b.bottom() - 4);
    tab.quadTo(b.right(), b.bottom(), b.right() - 4, b.bottom());
    tab.lineTo(b.left(), b.bottom());
    // Unlike the view tab, this shape is closed, so its straight left side gets an outline too.
    tab.closeSubpath();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(edge, 1));
    p.drawPath(tab);
    // Pressed and disabled tabs go without the highlight, which makes them look flat or sunk. The
    // line stops 5 pixels short of the right side to stay clear of the 4-pixel corner.
    if (state == Off || state == On) {
        p.setPen(QPen(QColor(255, 255, 255, state == On ? 120 : 36), 1));
        p.drawLine(QPointF(b.left() + 1, b.top() + 1.5), QPointF(b.right() - 5, b.top() + 1.5));
    }
    p.restore();
    // A lamp strip on the right edge tells the selected mix even without reading the text.
    const QRect lampStrip(r.right() - 8, r.top() + 6, 3, r.height() - 12);
    kit.fill(lampStrip,
             state == On             ? QColor(220, 250, 255)
                 : state == Disabled ? QColor(40, 40, 40)
                                     : QColor(20, 40, 46));
}

void ButtonPainter::square(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    QPainter &p = kit.painter();
    const State state = stateOf(pic.rows, row);
    const QRectF body = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    // A 20 x 20 button leaves an 8 x 8 lamp; a side of 12 pixels or less would leave none.
    QRect lampRect(r.left() + 6, r.top() + 6, r.width() - 12, r.height() - 12);
    switch (state) {
    case Off:
        keyBody(p, body, QColor(82, 84, 89), QColor(56, 57, 61), kEdgeDark,
                QColor(255, 255, 255, 40));
        kit.fill(lampRect, QColor(18, 38, 46));
        kit.frame(lampRect.adjusted(-1, -1, 1, 1), QColor(22, 22, 24));
        break;
    case On:
        keyBody(p, body, QColor(100, 104, 110), QColor(70, 73, 79), kEdgeDark,
                QColor(255, 255, 255, 70));
        // The translucent halo reaches two pixels beyond the lamp and must come first; painted
        // later it would tint the lamp and its frame.
        kit.fill(lampRect.adjusted(-2, -2, 2, 2), QColor(40, 178, 232, 110));
        kit.fill(lampRect, QColor(120, 226, 255));
        kit.frame(lampRect.adjusted(-1, -1, 1, 1), QColor(40, 178, 232));
        break;
    case Pressed:
        keyBody(p, body, QColor(38, 39, 42), QColor(60, 61, 65), kEdgeDark, QColor(0, 0, 0, 0));
        // Moving the rectangle before it is used takes the lamp and its frame down together.
        lampRect.translate(0, 1);
        kit.fill(lampRect, QColor(20, 90, 116));
        kit.frame(lampRect.adjusted(-1, -1, 1, 1), QColor(22, 22, 24));
        break;
    case Disabled:
        keyBody(p, body, kKeyDisabledFace, kKeyDisabledFace.darker(110), QColor(28, 28, 28),
                QColor(0, 0, 0, 0));
        kit.fill(lampRect, QColor(40, 40, 40));
        kit.frame(lampRect.adjusted(-1, -1, 1, 1), QColor(34, 34, 34));
        break;
    }
}

void ButtonPainter::arrow(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    QPainter &p = kit.painter();
    const State state = stateOf(pic.rows, row);
    QColor face(30, 31, 34), mark(196, 198, 202);
    if (state == On) {
        face = QColor(48, 50, 54);
        mark = kAccentBright;
    } else if (state == Pressed) {
        face = kAccent;
        mark = QColor(255, 255, 255);
    } else if (state == Disabled) {
        face = QColor(24, 24, 24);
        mark = QColor(82, 82, 82);
    }
    kit.fill(r, face);
    // The left column is a divider, so the bevel below starts one pixel further right.
    kit.vline(r.left(), r.top(), r.bottom(), QColor(62, 64, 68));
    kit.bevel(r.adjusted(1, 0, 0, 0), QColor(255, 255, 255, 24), QColor(0, 0, 0, 80));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // Adding a whole pixel hits the true middle of an even size: 16 wide gives center() 7 and the
    // mark at 8. With an odd size the mark sits half a pixel right and down.
    const QPointF c(r.center().x() + 1.0, r.center().y() + 1.0);
    p.drawPolygon(QPolygonF({c + QPointF(-4, -2), c + QPointF(4, -2), c + QPointF(0, 2.5)}));
    p.restore();
}

void ButtonPainter::scrollKey(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    QPainter &p = kit.painter();
    // Just two looks exist here; an On or Disabled row would come out like Off.
    const bool pressed = stateOf(pic.rows, row) == Pressed;
    const QRectF body = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    if (pressed)
        keyBody(p, body, kAccent.darker(140), kAccent, kEdgeDark, QColor(0, 0, 0, 0));
    else
        keyBody(p, body, QColor(82, 84, 89), QColor(56, 57, 61), kEdgeDark,
                QColor(255, 255, 255, 40));
    const QString dir = pic.option(QStringLiteral("arrow"));
    const QPointF c = QRectF(r).center();
    // The tip lies a from the centre and the base 0.7 * a on the other side. For a 16-pixel key a
    // is 4.16, giving a triangle about 7.1 long and 8.3 wide.
    const qreal a = qMin(r.width(), r.height()) * 0.26;
    QPolygonF tri;
    if (dir == QLatin1String("left"))
        tri = {c + QPointF(-a, 0), c + QPointF(a * 0.7, -a), c + QPointF(a * 0.7, a)};
    else if (dir == QLatin1String("right"))
        tri = {c + QPointF(a, 0), c + QPointF(-a * 0.7, -a), c + QPointF(-a * 0.7, a)};
    else if (dir == QLatin1String("up"))
        tri = {c + QPointF(0, -a), c + QPointF(-a, a * 0.7), c + QPointF(a, a * 0.7)};
    else if (dir == QLatin1String("down"))
        tri = {c + QPointF(0, a), c + QPointF(-a, -a * 0.7), c + QPointF(a, -a * 0.7)};
    else
        throw std::runtime_error(
            (pic.name + QStringLiteral(": arrow= must be left, right, up or down")).toStdString());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? QColor(255, 255, 255) : QColor(200, 202, 206));
    p.drawPolygon(tri);
    p.restore();
}

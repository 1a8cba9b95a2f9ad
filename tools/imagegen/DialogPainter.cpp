/*
 * Paints the backgrounds of the scene store and import dialogs, along with list rows, a list
 * backdrop and the pieces of a scroll handle. Both dialogs start from dialogFrame() and then place
 * captions, rules, list frames and recesses at fixed pixels, so the positions depend on one
 * another and on a picture that starts at 0,0. No list entries are drawn here; the recesses mark
 * bays left in the panel. A handle is made of pieces with one common cross-section, so that they
 * join without a seam.
 */
#include "DialogPainter.h"

#include "SkinColours.h"

#include <stdexcept>

using namespace SkinColours;

namespace {

// Frame, title strip (the part the dialog is dragged by) and the close-key bay.
void dialogFrame(PanelKit &kit, const QRect &r, const QString &title)
{
    kit.panel(r);
    kit.bevel(r, QColor(100, 102, 108), QColor(8, 8, 9));
    // The strip fills rows 1 to 31, and the dark and light lines in rows 32 and 33 close it off as
    // a groove.
    const QRect strip(1, 1, r.width() - 2, 31);
    kit.gradient(strip, QColor(66, 68, 73), QColor(40, 41, 44));
    kit.hline(1, r.width() - 2, 32, QColor(10, 10, 11));
    kit.hline(1, r.width() - 2, 33, QColor(70, 72, 77));
    kit.recessAround(QRect(7, 7, 20, 20));
    kit.fill(QRect(36, 11, 3, 12), kAccent);
    kit.caption(QRect(44, 4, r.width() - 52, 25), title, FontKit::SansBold, 12, kTitle,
                Qt::AlignLeft | Qt::AlignVCenter);
    // The top left corner has no screw because the key bay takes that place.
    for (const QPointF &c : {QPointF(r.width() - 10.5, 16.5), QPointF(8.5, r.height() - 8.5),
                             QPointF(r.width() - 8.5, r.height() - 8.5)})
        kit.screw(c, 3.2);
}

void listFrame(PanelKit &kit, const QRect &r)
{
    kit.fill(r, QColor(186, 186, 186));
    kit.recessAround(r);
    // The bevel lies two pixels outside the list, so callers must keep that margin free. In the
    // store dialog the list starts at row 103 and its rim at 101, just clear of the rule in row
    // 99.
    kit.bevel(r.adjusted(-2, -2, 2, 2), QColor(20, 20, 22), QColor(64, 66, 71));
}

} // namespace

void DialogPainter::storeDialog(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    dialogFrame(kit, r, QStringLiteral("SCENE STORE"));
    kit.caption(QRect(20, 63, 28, 15), QStringLiteral("NAME"), FontKit::CondensedBold, 9, kCaption,
                Qt::AlignRight | Qt::AlignVCenter);
    // The name field, the list and the right-hand key bay share one right edge: 51 + 166, 28 + 189
    // and 168 + 49 all make 217. Change one and the others must follow.
    kit.fill(QRect(51, 63, 166, 15), QColor(0, 0, 0));
    kit.recessAround(QRect(51, 63, 166, 15));
    kit.caption(QRect(28, 86, 189, 12), QStringLiteral("STORE TO SCENE"), FontKit::SansBold, 9,
                kCaption, Qt::AlignLeft | Qt::AlignVCenter);
    kit.hline(28, 216, 99, QColor(16, 155, 190, 160));
    listFrame(kit, QRect(28, 103, 189, 320));
    kit.recessAround(QRect(106, 435, 49, 20));
    kit.recessAround(QRect(168, 435, 49, 20));
}

void DialogPainter::importDialog(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    dialogFrame(kit, r, QStringLiteral("SCENE IMPORT"));
    kit.caption(QRect(28, 44, 165, 16), QStringLiteral("SCENES IN FILE"), FontKit::SansBold, 9,
                kCaption, Qt::AlignLeft | Qt::AlignVCenter);
    kit.recessAround(QRect(197, 41, 20, 20));
    kit.caption(QRect(245, 44, 189, 16), QStringLiteral("CURRENT SCENES"), FontKit::SansBold, 9,
                kCaption, Qt::AlignLeft | Qt::AlignVCenter);
    // This rule stops at 193, four pixels before the bay at 197, while the one over the right list
    // runs its full width to 433.
    kit.hline(28, 193, 61, QColor(16, 155, 190, 160));
    kit.hline(245, 433, 61, QColor(16, 155, 190, 160));
    listFrame(kit, QRect(28, 64, 189, 319));
    listFrame(kit, QRect(245, 64, 189, 319));
    // The gap between the lists is 217..244, and the bay at 221..240 sits in its middle with four
    // pixels on either side.
    kit.recessAround(QRect(221, 214, 20, 20));
    kit.caption(QRect(218, 238, 26, 9), QStringLiteral("COPY"), FontKit::CondensedBold, 8,
                kCaptionDim);
    kit.recessAround(QRect(323, 396, 49, 20));
    kit.recessAround(QRect(385, 396, 49, 20));
}

void DialogPainter::listItem(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r)
{
    const bool highlighted = row == 1;
    // Without number= the width is 0: the divider then takes the first two columns and the text
    // field starts right after it. With number=20 in a row 189 wide, the number covers 0..19, the
    // divider 20 and 21, and the text 22..188.
    const int numberWidth = pic.intOption(QStringLiteral("number"), 0);
    const QRect number(r.left(), r.top(), numberWidth, r.height());
    const QRect text(r.left() + numberWidth + 2, r.top(), r.width() - numberWidth - 2, r.height());
    if (highlighted) {
        kit.gradient(number, QColor(14, 118, 148), QColor(8, 88, 112));
        kit.gradient(text, QColor(34, 176, 214), QColor(14, 132, 164));
    } else {
        kit.gradient(number, QColor(54, 56, 60), QColor(42, 43, 47));
        kit.gradient(text, QColor(34, 35, 38), QColor(24, 24, 26));
    }
    kit.fill(QRect(r.left() + numberWidth, r.top(), 2, r.height()), QColor(10, 10, 11));
    // Drawn last so that the top edge runs unbroken across the number, divider and text fields.
    kit.hline(r.left(), r.right(), r.top(),
              highlighted ? QColor(120, 220, 245) : QColor(70, 72, 77));
}

void DialogPainter::listBack(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    kit.gradient(r, QColor(30, 31, 34), QColor(20, 20, 22));
    kit.frame(r, QColor(150, 152, 157));
    kit.frame(r.adjusted(1, 1, -1, -1), QColor(8, 8, 9));
    // The accent line starts at column 2 of row 2, directly inside the two nested frames.
    kit.hline(2, r.width() - 3, 2, QColor(16, 155, 190));
}

void DialogPainter::handlePiece(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    const QString part = pic.option(QStringLiteral("part"));
    // Every piece shares the same cross-section: dark outline, rounded metal body.
    for (int x = 0; x < r.width(); ++x) {
        // Distance to the nearer side, so the shading is symmetric. Column 0 is the outline, the
        // red channel climbs from 84 at distance 1 to 114 at distance 4, and the middle stays at
        // that level.
        const int edge = qMin(x, r.width() - 1 - x);
        QColor c = edge == 0
            ? QColor(10, 10, 11)
            : QColor(74 + 10 * qMin(edge, 4), 76 + 10 * qMin(edge, 4), 82 + 10 * qMin(edge, 4));
        kit.vline(r.left() + x, r.top(), r.bottom(), c);
    }
    if (part == QLatin1String("top")) {
        kit.hline(r.left() + 1, r.right() - 1, r.top(), QColor(10, 10, 11));
        kit.hline(r.left() + 2, r.right() - 2, r.top() + 1, QColor(180, 182, 188));
    } else if (part == QLatin1String("bottom")) {
        kit.hline(r.left() + 1, r.right() - 1, r.bottom(), QColor(10, 10, 11));
        kit.hline(r.left() + 2, r.right() - 2, r.bottom() - 1, QColor(52, 53, 57));
    } else if (part == QLatin1String("middle")) {
        // The grip lines need a piece at least six rows high.
        for (int y : {1, 3, 5})
            kit.hline(r.left() + 3, r.right() - 3, r.top() + y, QColor(30, 31, 34));
    } else if (part != QLatin1String("fill")) {
        throw std::runtime_error(
            (pic.name + QStringLiteral(": part= must be top, bottom, middle or fill"))
                .toStdString());
    }
}

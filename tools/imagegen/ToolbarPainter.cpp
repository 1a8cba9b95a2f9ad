/*
 * Paints the main tool bar and the pieces of the effect bar over the same vertical gradient, so
 * the two match. toolArea() uses fixed positions on the left and measures from the right edge for
 * the help key and wordmark, while effectBar() works from the edges of its rectangle and picks its
 * end lines by the "part" option.
 */
#include "ToolbarPainter.h"

#include "SkinColours.h"

#include <stdexcept>

using namespace SkinColours;

namespace {

const QColor kBarTop(64, 66, 71);
const QColor kBarBottom(34, 35, 38);

} // namespace

// Positions assume that r starts at 0, 0. The fixed items reach x 510, so the width decides how
// much room is left for the wordmark.
void ToolbarPainter::toolArea(PanelKit &kit, const PictureSpec &, const QRect &r)
{
    const int w = r.width();
    kit.gradient(r, kBarTop, kBarBottom);
    kit.hline(0, w - 1, 0, QColor(98, 100, 106));
    kit.hline(0, w - 1, r.bottom(), QColor(8, 8, 9));

    // Window keys, the scene group (file, number, list, store), the view tabs and help.
    kit.recessAround(QRect(6, 3, 39, 20));
    // A dark column with a light one to its right reads as an engraved groove.
    kit.vline(55, 4, 22, QColor(20, 20, 22));
    kit.vline(56, 4, 22, QColor(86, 88, 94));
    kit.fill(QRect(85, 3, 179, 20), QColor(0, 0, 0));
    kit.recessAround(QRect(65, 3, 236, 20));
    kit.caption(QRect(312, 6, 50, 15), QStringLiteral("VIEW"), FontKit::CondensedBold, 9,
                kCaptionDim, Qt::AlignRight | Qt::AlignVCenter);
    kit.fill(QRect(366, 4, 145, 23), QColor(18, 18, 20));
    kit.bevel(QRect(366, 4, 145, 23), QColor(8, 8, 9), QColor(56, 58, 62));
    const int help = w - 26;
    kit.recessAround(QRect(help, 3, 20, 20));

    // Wordmark, right-aligned before the help key.
    const int right = help - 14;
    const int markWidth = kit.captionWidth(QStringLiteral("KX460"), FontKit::SansBold, 14);
    // The + 1 makes the last column land on "right" itself: with right 960 and a width of 50, the
    // box covers 911 to 960.
    kit.caption(QRect(right - markWidth + 1, 4, markWidth, 19), QStringLiteral("KX460"),
                FontKit::SansBold, 14, kAccentBright, Qt::AlignRight | Qt::AlignVCenter);
    const int deskWidth = kit.captionWidth(QStringLiteral("ctrlDesk"), FontKit::Sans, 13);
    kit.caption(QRect(right - markWidth - 5 - deskWidth, 4, deskWidth, 19),
                QStringLiteral("ctrlDesk"), FontKit::Sans, 13, kTitle,
                Qt::AlignRight | Qt::AlignVCenter);
    kit.vline(help - 7, 5, 21, QColor(20, 20, 22));
    kit.vline(help - 6, 5, 21, QColor(86, 88, 94));
}

void ToolbarPainter::effectBar(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    const QString part = pic.option(QStringLiteral("part"));
    // Every column of the centre piece is the same, so it stretches cleanly.
    kit.gradient(r, kBarTop, kBarBottom);
    kit.hline(r.left(), r.right(), r.top(), QColor(98, 100, 106));
    kit.hline(r.left(), r.right(), r.bottom(), QColor(8, 8, 9));
    if (part == QLatin1String("left")) {
        kit.vline(r.left(), r.top(), r.bottom(), QColor(8, 8, 9));
        // Starts and ends one row inside, leaving the top and bottom lines unbroken.
        kit.vline(r.left() + 1, r.top() + 1, r.bottom() - 1, QColor(98, 100, 106));
    } else if (part == QLatin1String("right")) {
        kit.vline(r.right(), r.top(), r.bottom(), QColor(8, 8, 9));
        // commentary of the light: darker than the left piece's inner line, as if lit from the
        // left.
        kit.vline(r.right() - 1, r.top() + 1, r.bottom() - 1, QColor(24, 24, 26));
    } else if (part != QLatin1String("centre")) {
        throw std::runtime_error(
            (pic.name + QStringLiteral(": part= must be left, centre or right")).toStdString());
    }
}

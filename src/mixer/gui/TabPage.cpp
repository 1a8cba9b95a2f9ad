/*
 * Strokes a line of eight fixed points around the mixer region, open at the right edge beside one
 * tab. The points are computed once, in the constructor, so another tab or display size needs a
 * new widget.
 */
#include "mixer/TabPage.h"

#include <QPainter>
#include <QPen>

namespace {

constexpr int kPageBottom = 543;
constexpr int kTabsTop = 45;
constexpr int kTabPitch = 36;
constexpr int kTabHeight = 34;

int sizeClass(int dispSize)
{
    // An unknown size falls back to 0, which keeps the index inside kWidths.
    return dispSize >= 0 && dispSize <= 2 ? dispSize : 0;
}

} // namespace

TabPage::TabPage(QWidget *window, int tab, int dispSize)
    : QWidget(window), m_polygon(outline(tab, dispSize))
{
    setObjectName(QStringLiteral("TabPage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // A QRect made from two corners includes both, so the widget is pageWidth() wide and 544 high.
    setGeometry(QRect(QPoint(0, 0), QPoint(pageWidth(dispSize) - 1, kPageBottom)));
}

int TabPage::pageWidth(int dispSize)
{
    static constexpr int kWidths[] = {739, 841, 943};
    return kWidths[sizeClass(dispSize)];
}

QPolygon TabPage::outline(int tab, int dispSize)
{
    // For size 0 the width is 739 and r is 737; r + 1 = 738 is then the last column inside the
    // widget.
    const int r = pageWidth(dispSize) - 2;
    const int top = kTabsTop + kTabPitch * tab;
    const int bottom = top + kTabHeight;
    if (tab == 0) {
        // The tab's top is the frame's top: the first two points fall on
        // (r, 45) and the list closes on the tab's bottom corner.
        return QPolygon({QPoint(r + 1, kTabsTop), QPoint(2, kTabsTop), QPoint(2, kPageBottom),
                         QPoint(r, kPageBottom), QPoint(r, bottom), QPoint(r + 1, bottom),
                         QPoint(r + 1, bottom), QPoint(r + 1, bottom)});
    }
    // Tab 2 has top 117 and bottom 151: the line starts at (r + 1, 117), runs round the region and
    // ends at (r + 1, 151), leaving the edge between them open.
    return QPolygon({QPoint(r + 1, top), QPoint(r, top), QPoint(r, kTabsTop), QPoint(2, kTabsTop),
                     QPoint(2, kPageBottom), QPoint(r, kPageBottom), QPoint(r, bottom),
                     QPoint(r + 1, bottom)});
}

void TabPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Width 0 makes a cosmetic pen, one pixel wide under any transform.
    QPen pen(QColor(140, 0, 0), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.drawPolyline(m_polygon);
}

/*
 * Sizes the pull-down's list frame to its rows, once at construction and again before each
 * opening, so that presets added or removed in between are counted.
 */
#include "effects/PresetSelector.h"

#include "mixer/StripMenuLook.h"

#include <algorithm>

PresetSelector::PresetSelector(QWidget *parent, const QRect &geometry)
    : CustomComboBoxController(parent, geometry, QPoint(geometry.width() - 20, 0),
                               QStringLiteral(":/images/kx_btn_pulldown.png"), 15, 1, true)
{
    setObjectName(QStringLiteral("PresetSelector"));
    StripMenuLook::apply(this);
    fitListToRows();
}

void PresetSelector::fitListToRows()
{
    const bool scrolls = count() > kVisibleRows;
    // An empty list still gets the height of one row.
    const int rows = std::clamp(count(), 1, kVisibleRows);
    const int height = rows * rowPitch();
    // The one-pixel border on both sides leaves 183 of the 185. With 12 rows the bar takes 15 of
    // them, so the rows get 168 and the bar starts at x 169.
    const int inner = kListWidth - 2;
    setListFrameGeometry(
        QSize(kListWidth, height + 2),
        QRect(1, 1, scrolls ? inner - kScrollBarWidth : inner, height),
        QRect(1 + inner - kScrollBarWidth, 1, kScrollBarWidth, height),
        QStringLiteral(":/images/iom_nsw_scr_up_1.png"),
        QStringLiteral(":/images/iom_nsw_scr_dow_1.png"), QStringLiteral(":/images/iom_skb_up.png"),
        QStringLiteral(":/images/iom_skb_dow.png"), QStringLiteral(":/images/iom_skb_mid.png"),
        QStringLiteral(":/images/iom_skb_gap.png"));
}

void PresetSelector::openList()
{
    fitListToRows();
    CustomComboBoxController::openList();
}

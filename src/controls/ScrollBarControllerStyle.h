#pragma once

#include "controls/SkinnedScrollBarStyle.h"

// The horizontal skinned scroll bar of the mixer: end buttons from two-row
// pictures (normal, pressed) and a handle drawn from its picture. The groove
// and page areas are not painted; the owner's background shows through.
class ScrollBarControllerStyle : public SkinnedScrollBarStyle
{
    Q_OBJECT
public:
    ScrollBarControllerStyle() = default;

    void setPixmaps(const QPixmap &handle, const QPixmap &leftButton, const QPixmap &rightButton);

    ScrollBarLayout layout(const QStyleOptionSlider *option) const override;

protected:
    void drawHandle(QPainter *painter, const QRect &handle) const override;

private:
    QPixmap m_handle;
};

#pragma once

#include "controls/SkinnedScrollBarStyle.h"

// The vertical scroll bar of the list frames: buttons from two-row pictures
// (normal, pressed) and a handle composed of a top, a bottom and a middle
// piece with a stretched fill between them. The groove is not painted.
class CScrollBarStyle : public SkinnedScrollBarStyle
{
    Q_OBJECT
public:
    CScrollBarStyle() = default;

    void setPixmaps(const QPixmap &upButton, const QPixmap &downButton, const QPixmap &handleTop,
                    const QPixmap &handleBottom, const QPixmap &handleMiddle,
                    const QPixmap &handleFill);

    // The layout for a bar option; empty for anything but a vertical bar.
    ScrollBarLayout layout(const QStyleOptionSlider *option) const override;

protected:
    void drawHandle(QPainter *painter, const QRect &handle) const override;

private:
    QPixmap m_handleTop;
    QPixmap m_handleBottom;
    QPixmap m_handleMiddle;
    QPixmap m_handleFill;
};

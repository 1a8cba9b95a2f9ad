#pragma once

#include "controls/ScrollBarLayout.h"

#include <QCommonStyle>
#include <QPixmap>

class QStyleOptionSlider;

// The vertical scroll bar of the list frames: buttons from two-row pictures
// (normal, pressed) and a handle composed of a top, a bottom and a middle
// piece with a stretched fill between them. The groove is not painted.
class CScrollBarStyle : public QCommonStyle
{
    Q_OBJECT
public:
    CScrollBarStyle() = default;

    void setPixmaps(const QPixmap &upButton, const QPixmap &downButton, const QPixmap &handleTop,
                    const QPixmap &handleBottom, const QPixmap &handleMiddle,
                    const QPixmap &handleFill);

    // The layout for a bar option; empty for anything but a vertical bar.
    ScrollBarLayout layout(const QStyleOptionSlider *option) const;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     const QPoint &point,
                                     const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget = nullptr) const override;

private:
    void drawHandle(QPainter *painter, const QRect &handle) const;

    QPixmap m_upButton;
    QPixmap m_downButton;
    QPixmap m_handleTop;
    QPixmap m_handleBottom;
    QPixmap m_handleMiddle;
    QPixmap m_handleFill;
    // The rectangles of the last computation (kept for inspection).
    mutable ScrollBarLayout m_layout;
};

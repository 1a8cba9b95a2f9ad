#pragma once

#include "controls/ScrollBarLayout.h"

#include <QCommonStyle>
#include <QPixmap>

class QStyleOptionSlider;

// The horizontal skinned scroll bar of the mixer: end buttons from two-row
// pictures (normal, pressed) and a handle drawn from its picture. The groove
// and page areas are not painted; the owner's background shows through.
class ScrollBarControllerStyle : public QCommonStyle
{
    Q_OBJECT
public:
    ScrollBarControllerStyle() = default;

    void setPixmaps(const QPixmap &handle, const QPixmap &leftButton, const QPixmap &rightButton);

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
    QPixmap m_handle;
    QPixmap m_leftButton;
    QPixmap m_rightButton;
    mutable ScrollBarLayout m_layout;
};

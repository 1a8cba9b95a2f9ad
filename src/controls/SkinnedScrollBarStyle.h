#pragma once

#include "controls/ScrollBarLayout.h"

#include <QCommonStyle>
#include <QPixmap>

class QStyleOptionSlider;

// What the program's two scroll-bar styles share: the rectangles come from a
// ScrollBarLayout the subclass computes, the two buttons are two-row pictures
// (normal, pressed), the groove is not painted, and a press on the handle
// never pages. The subclass lays the bar out and draws its handle.
class SkinnedScrollBarStyle : public QCommonStyle
{
    Q_OBJECT
public:
    // The layout for a bar option; empty for a bar the style does not draw.
    virtual ScrollBarLayout layout(const QStyleOptionSlider *option) const = 0;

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

protected:
    void setButtons(const QPixmap &subLine, const QPixmap &addLine);
    const QPixmap &subLineButton() const { return m_subLine; }
    const QPixmap &addLineButton() const { return m_addLine; }
    virtual void drawHandle(QPainter *painter, const QRect &handle) const = 0;

private:
    QPixmap m_subLine; // up or left
    QPixmap m_addLine; // down or right
};

#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QColor>
#include <QPointF>
#include <QRect>

// Rotary knobs (one row per position), the covered output-level knob and fader knobs.
class KnobPainter
{
public:
    // Pointer angle of a row in degrees, 0 straight up, clockwise positive.
    static qreal rowAngle(const PictureSpec &pic, int row);

    static void knobRow(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void coveredKnob(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void faderKnob(PanelKit &kit, const PictureSpec &pic, const QRect &r);

    // A knob drawn anywhere (also used by the page backgrounds); pointer < -360 draws none.
    static void drawKnob(QPainter &p, const QRectF &box, bool blackCap, qreal angle,
                         bool dimmed = false);
};

#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// Input icons of the strips and the program's window icons.
class IconPainter
{
public:
    static void inputIcon(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void appIcon(PanelKit &kit, const PictureSpec &pic, const QRect &r);

private:
    static void mainIcon(QPainter &p, const QRectF &r);
    static void effectIcon(QPainter &p, const QRectF &r, const QColor &curve);
    static void reverbIcon(QPainter &p, const QRectF &r);
};

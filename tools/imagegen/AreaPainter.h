#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// Pictures of the mixer and meter areas: channel-name bars, meter overview backgrounds,
// the strip scroll bar and the meter selection handle.
class AreaPainter
{
public:
    static void nameBar(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void meterBack(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void scrollBack(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void scrollHandle(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void selectHandle(PanelKit &kit, const PictureSpec &pic, const QRect &r);
};

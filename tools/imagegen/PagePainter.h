#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// The full-page backgrounds of the setup and about views (991 x 537).
class PagePainter
{
public:
    static void setupPage(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void aboutPage(PanelKit &kit, const PictureSpec &pic, const QRect &r);

private:
    static void pageFrame(PanelKit &kit, const QRect &r);
    static void deviceFront(PanelKit &kit, const QRect &r);
    static void deviceRear(PanelKit &kit, const QRect &r);
};

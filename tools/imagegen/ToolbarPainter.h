#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// The tool area across the top of the main window and the effect window's tool bar pieces.
class ToolbarPainter
{
public:
    static void toolArea(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void effectBar(PanelKit &kit, const PictureSpec &pic, const QRect &r);
};

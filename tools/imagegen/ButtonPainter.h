#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// Keys, tabs and small buttons. Each routine draws one row (one state) into r.
class ButtonPainter
{
public:
    enum State { Off, On, Pressed, Disabled };

    // The state a row stands for: 2 rows are normal and pressed; 3 rows off, on, pressed;
    // 4 rows add disabled.
    static State stateOf(int rows, int row);

    static void key(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void viewTab(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void outputTab(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void square(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void arrow(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void scrollKey(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
};

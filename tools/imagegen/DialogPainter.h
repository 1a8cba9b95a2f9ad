#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// The scene store and import dialogs, the list items and list background they and the scene
// list use, and the pieces of the preset list's scroll handle.
class DialogPainter
{
public:
    static void storeDialog(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void importDialog(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void listItem(PanelKit &kit, const PictureSpec &pic, int row, const QRect &r);
    static void listBack(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void handlePiece(PanelKit &kit, const PictureSpec &pic, const QRect &r);
};

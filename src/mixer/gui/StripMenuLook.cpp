#include "mixer/StripMenuLook.h"

#include "app/SharedFonts.h"
#include "controls/ItemSelector.h"

void StripMenuLook::apply(ItemSelector *menu)
{
    MenuColours &colours = menu->colours();
    colours.background = QColor(0, 0, 0);
    colours.text = QColor(255, 255, 255);
    colours.itemBackground = QColor(0, 0, 0);
    colours.highlightedBackground = QColor(16, 155, 190);
    colours.itemText = QColor(255, 255, 255);
    colours.highlightedText = QColor(255, 255, 255);
    colours.listBackground = QColor(204, 204, 204);
    menu->setListOffset(QPoint(0, 1));
    menu->setFont(SharedFonts::regular8());
    menu->setAlignment(Qt::AlignCenter);
    // The open list sets its entries as the field does, so that the current entry opens
    // right under the text it replaces.
    menu->setListAlignment(Qt::AlignCenter);
}

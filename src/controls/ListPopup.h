#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

class ItemList;
class MenuBox;
class QWidget;
struct MenuColours;

// Opens the popup list of a combo box or popup menu: a MenuBox child window
// of the control, deleted when it closes, with the control's font, colours
// and items (widened to the widest text), the current item highlighted,
// placed below the control and kept on screen.
class ListPopup
{
public:
    struct Placement {
        QPoint offset;      // from the control's bottom-left corner
        QSize listSize;     // invalid: as wide as the control, as tall as the items
        QPixmap background; // optional picture behind the items
        QPixmap itemImage;  // optional two-row item picture
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // of the items' text
    };

    static MenuBox *open(QWidget *control, const ItemList &items, int currentIndex,
                         const MenuColours &colours, const Placement &placement);
};

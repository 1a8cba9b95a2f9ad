/*
 * Builds a MenuBox popup for a control, fills it with copies of the control's items, places it and
 * gives it the keyboard focus. The returned list deletes itself on closing, so a caller that keeps
 * the pointer has to drop it then, for instance on destroyMenuBox.
 */
#include "controls/ListPopup.h"

#include "controls/ItemList.h"
#include "controls/MenuBox.h"
#include "controls/MenuColours.h"
#include "controls/PopupPlacement.h"

#include <QWidget>

MenuBox *ListPopup::open(QWidget *control, const ItemList &items, int currentIndex,
                         const MenuColours &colours, const Placement &placement)
{
    auto *list = new MenuBox(control, MenuBox::Kind::Popup);
    QPalette palette = list->palette();
    if (colours.listBackground.isValid())
        palette.setColor(QPalette::Window, colours.listBackground);
    if (colours.itemText.isValid())
        palette.setColor(QPalette::WindowText, colours.itemText);
    // Uses the same palette role as the list background colour, so a picture replaces the colour.
    if (!placement.background.isNull())
        palette.setBrush(QPalette::Window, QBrush(placement.background));
    list->setPalette(palette);
    list->setAutoFillBackground(true);
    list->setFont(control->font());
    list->setItemBackgroundColour(colours.itemBackground);
    list->setHighlightedBackgroundColour(colours.highlightedBackground);
    list->setHighlightedTextColour(colours.highlightedText);
    list->setItemTextColour(colours.itemText);
    list->setPressedHighlightTextColour(colours.pressedHighlightText);
    list->setItemImage(placement.itemImage);
    list->setAlignment(placement.alignment);
    list->setFirstItemNumber(items.firstItemNumber);

    const int widening = items.widening();
    // Taken by value, so the widening does not change the control's own items.
    for (ListItem item : items.items()) {
        item.itemRect.setRight(item.itemRect.right() + widening);
        item.textRect.setRight(item.textRect.right() + widening);
        list->addItem(item);
    }
    // Has to follow the loop, because setCurrentIndex ignores an index beyond the items present.
    list->setCurrentIndex(currentIndex);

    QSize size = placement.listSize;
    if (!size.isValid())
        size = QSize(control->width() + widening, items.layout.listHeight(items.count()));
    // QRect::bottomLeft lies on the control's last pixel row, so an offset of 0 overlaps the
    // control by one row.
    const QPoint topLeft = control->mapToGlobal(control->rect().bottomLeft() + placement.offset);
    list->setGeometry(QRect(topLeft, size));
    PopupPlacement::keepOnScreen(list);
    list->show();
    // Once shown its frame is known.
    PopupPlacement::keepOnScreen(list);
    list->setFocus(Qt::PopupFocusReason);
    return list;
}

#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVariant>

// One entry of a combo box, popup menu or list box. The rectangles are in the
// list's coordinates and are computed when the item is added.
struct ListItem {
    QString text;
    bool italic = false;
    QVariant data;
    QRect itemRect;
    QRect textRect;
    QRect numberRect; // empty unless the list draws item numbers
    // An item's own text colours, used instead of the list's when valid.
    QColor textColour;
    QColor highlightedTextColour;
};

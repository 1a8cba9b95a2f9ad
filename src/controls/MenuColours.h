#pragma once

#include <QColor>

// The colours of a combo box or popup menu and of the list it opens. Each is
// unset (invalid) until the owner sets it; unset colours are not painted.
struct MenuColours {
    QColor background;
    QColor text;
    QColor disabledText;
    QColor itemBackground;
    QColor disabledBackground;
    QColor highlightedBackground;
    QColor itemText;
    QColor highlightedText;
    QColor listBackground;
    QColor pressedHighlightText;
};

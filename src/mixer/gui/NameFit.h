#pragma once

#include <QString>

class NameBook;
class QFontMetrics;

// The name a place of `width` pixels shows: the user's name when it fits,
// else the device's name (the tooltip and screen readers still say both).
class NameFit
{
public:
    static QString shown(const QFontMetrics &metrics, int width, const NameBook &book, int key);
};

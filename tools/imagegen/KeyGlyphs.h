#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

// The small symbols printed on keys (close, minimise, menu, link, phase, power, headphones,
// arrow, folder). Each is drawn as vector strokes centred in a box.
class KeyGlyphs
{
public:
    static bool has(const QString &name);
    // Throws std::runtime_error for an unknown symbol.
    static void draw(QPainter &p, const QString &name, const QRectF &box, const QColor &colour);
};

#pragma once

// Where a knob picture's pointer points: a knob strip stacks one square row
// per position; what does not move is the same in most rows, so the pointer
// is where a row differs from the per-pixel median of the rows. Angles in
// degrees, 0 straight up, clockwise positive.

#include <QImage>
#include <QList>
#include <QtMath>

#include <algorithm>
#include <optional>

namespace KnobPointer {

// The angle of the pointer in `row` of a strip of `rows` square rows; none
// when the row does not differ from the others.
inline std::optional<double> angleInRow(const QImage &image, int rows, int row)
{
    const int s = image.width();
    if (s <= 0 || rows <= 0 || image.height() != s * rows || row < 0 || row >= rows)
        return std::nullopt;
    QList<QList<QRgb>> samples(qsizetype(s) * s);
    for (int r = 0; r < rows; r += 4) {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                samples[y * s + x].append(image.pixel(x, r * s + y));
    }
    QList<QRgb> still(qsizetype(s) * s);
    for (int i = 0; i < s * s; ++i) {
        QList<QRgb> v = samples[i];
        std::sort(v.begin(), v.end(),
                  [](QRgb a, QRgb b) { return qGray(a) + qAlpha(a) < qGray(b) + qAlpha(b); });
        still[i] = v.at(v.size() / 2);
    }
    double sx = 0, sy = 0, weight = 0;
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const QRgb p = image.pixel(x, row * s + y);
            const QRgb q = still[y * s + x];
            const int d = qAbs(qGray(p) - qGray(q)) + qAbs(qAlpha(p) - qAlpha(q));
            if (d > 40) {
                sx += (x + 0.5) * d;
                sy += (y + 0.5) * d;
                weight += d;
            }
        }
    }
    if (weight <= 0)
        return std::nullopt;
    return qRadiansToDegrees(qAtan2(sx / weight - s / 2.0, s / 2.0 - sy / weight));
}

} // namespace KnobPointer

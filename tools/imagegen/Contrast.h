#pragma once

#include <QColor>
#include <QtMath>

// Luminance contrast as the web accessibility guidelines define it: 1 (none) to 21
// (black on white); text wants at least 4.5.
namespace Contrast {

inline qreal channelLuminance(int c)
{
    const qreal v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : qPow((v + 0.055) / 1.055, 2.4);
}

inline qreal luminance(const QColor &c)
{
    return 0.2126 * channelLuminance(c.red()) + 0.7152 * channelLuminance(c.green())
        + 0.0722 * channelLuminance(c.blue());
}

inline qreal ratio(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

inline constexpr qreal kText = 4.5;

} // namespace Contrast

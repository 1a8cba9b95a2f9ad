/*
 * Paints the LED columns of two meter types and converts between LED numbers, pixel rows and
 * levels in dBFS. kind() supplies the geometry and rejects other types, and the threshold tables
 * supply the levels. column() combines both and draws the lit and the dark version alike, so their
 * LEDs fall on the same pixels.
 */
#include "MeterPainter.h"

#include <array>
#include <stdexcept>

namespace {

// LED thresholds of the level words (low 16 bits), one per LED.
constexpr std::array<int, 36> kSmallThresholds = {
    2026, 2435, 2845, 3255, 3562, 3869, 4176, 4483, 4688, 4893, 5098, 5302,
    5507, 5712, 5865, 6019, 6173, 6326, 6429, 6531, 6633, 6736, 6838, 6941,
    7043, 7145, 7247, 7350, 7453, 7555, 7657, 7760, 7862, 7965, 8067, 8169};
// Both tables must stay in ascending order, because ledForDb() returns the first match, and their
// lengths must equal the LED counts in kind().
constexpr std::array<int, 52> kLargeThresholds = {
    2026, 2435, 2845, 3050, 3255, 3459, 3664, 3869, 4022, 4176, 4329, 4483, 4637,
    4790, 4944, 5098, 5251, 5404, 5558, 5712, 5865, 6019, 6173, 6326, 6429, 6531,
    6633, 6736, 6838, 6941, 7043, 7145, 7196, 7247, 7299, 7350, 7401, 7453, 7504,
    7555, 7606, 7657, 7708, 7760, 7811, 7862, 7913, 7965, 8016, 8067, 8118, 8169};

// LEDs count from 1, and at() throws std::out_of_range for a number outside the table. A type
// other than 1 reads the large table, so checking the type is left to kind().
int threshold(int type, int led)
{
    return type == 1 ? kSmallThresholds.at(led - 1) : kLargeThresholds.at(led - 1);
}

// Zone colour of an LED by its level: green up to -18 dBFS, yellow up to -6, orange above.
QColor zone(qreal db)
{
    // The limits belong to the upper zone: exactly -18 is yellow and exactly -6 is orange.
    if (db < -18.0)
        return QColor(70, 226, 92);
    if (db < -6.0)
        return QColor(240, 214, 52);
    return QColor(255, 140, 34);
}

const QColor kOverload(255, 44, 36);

// Horizontal shading of a column, so the LEDs read as lenses.
qreal shade(int width, int x)
{
    if (width <= 4)
        return (x == 0 || x == width - 1) ? 0.82 : 1.0;
    // A width of 7 gives 0.74, 0.9, 1, 1, 1, 0.9, 0.74 from left to right.
    const int edge = qMin(x, width - 1 - x);
    return edge == 0 ? 0.74 : edge == 1 ? 0.9 : 1.0;
}

QColor scaled(const QColor &c, qreal f)
{
    return QColor(qBound(0, int(c.red() * f), 255), qBound(0, int(c.green() * f), 255),
                  qBound(0, int(c.blue() * f), 255));
}

} // namespace

MeterPainter::Kind MeterPainter::kind(int type)
{
    if (type == 1)
        return {36, 4, 76};
    if (type == 2)
        return {52, 7, 110};
    throw std::runtime_error("meter type must be 1 or 2");
}

int MeterPainter::ledRow(int type, int led)
{
    // For type 1, LED 1 lands on row 75, the bottom one, and LED 36 on row 5. Row 4 is its gap,
    // leaving rows 0 to 3 for overload.
    return kind(type).height - (2 * led - 1);
}

qreal MeterPainter::ledDb(int type, int led)
{
    return (threshold(type, led) - 8192) / 102.4;
}

int MeterPainter::ledForDb(int type, qreal db)
{
    const Kind k = kind(type);
    for (int n = 1; n <= k.leds; ++n) {
        // The 0.3 dB tolerance accepts an LED just under the wanted level. For type 1 and -6 dB,
        // LED 30 at about -6.22 matches; without it the answer would be LED 31. Levels above the
        // last threshold give the top LED.
        if (ledDb(type, n) >= db - 0.3)
            return n;
    }
    return k.leds;
}

void MeterPainter::column(PanelKit &kit, int type, const QPoint &topLeft, bool lit)
{
    const Kind k = kind(type);
    const qreal level = lit ? 1.0 : 0.2;
    const QColor gap = lit ? QColor(8, 8, 9) : QColor(5, 5, 6);
    // The whole column gets the gap colour first, and the LEDs then cover every second row.
    for (int y = 0; y < k.height; ++y)
        kit.hline(topLeft.x(), topLeft.x() + k.width - 1, topLeft.y() + y, gap);
    for (int n = 1; n <= k.leds; ++n) {
        const QColor base = zone(ledDb(type, n));
        for (int x = 0; x < k.width; ++x)
            kit.fill(QRect(topLeft.x() + x, topLeft.y() + ledRow(type, n), 1, 1),
                     scaled(base, level * shade(k.width, x)));
    }
    const int overloadRows = k.height - 2 * k.leds;
    for (int y = 0; y < overloadRows; ++y) {
        for (int x = 0; x < k.width; ++x)
            kit.fill(QRect(topLeft.x() + x, topLeft.y() + y, 1, 1),
                     scaled(kOverload, (lit ? 1.0 : 0.24) * shade(k.width, x)));
    }
}

void MeterPainter::litColumn(PanelKit &kit, const PictureSpec &pic, const QRect &r)
{
    const int type = pic.intOption(QStringLiteral("type"), 0);
    const Kind k = kind(type);
    if (r.width() != k.width || r.height() != k.height)
        throw std::runtime_error(
            (pic.name + QStringLiteral(": size does not match meter type %1").arg(type))
                .toStdString());
    column(kit, type, r.topLeft(), true);
}

void MeterPainter::darkColumn(PanelKit &kit, int type, const QPoint &topLeft)
{
    column(kit, type, topLeft, false);
}

void MeterPainter::meterWell(PanelKit &kit, int type, const QPoint &topLeft)
{
    const Kind k = kind(type);
    const QRect inner(topLeft, QSize(k.width, k.height));
    // This fill covers the column's area as well, so the dark column has to be drawn last.
    kit.fill(inner.adjusted(-1, -1, 1, 1), QColor(4, 4, 5));
    kit.bevel(inner.adjusted(-2, -2, 2, 2), QColor(10, 10, 11), QColor(82, 84, 89));
    // The small meters' scale numbers stand right beside the frame: a light edge there
    // would run into them.
    if (type == 1)
        kit.vline(inner.right() + 2, inner.top() - 1, inner.bottom() + 2, QColor(10, 10, 11));
    darkColumn(kit, type, topLeft);
}

/*
 * Converts between pointer positions, knob angles, parameter values and picture rows without
 * keeping any state. normalize360() carries the circular arithmetic: the span, the pointer angle
 * and the drag difference all go through it. A drag can chain angleOfPoint(), unwrap() and
 * valueOfAngle(), which clamps whatever lies beyond the ends.
 */
#include "controls/DialMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double DialMath::normalize360(double degrees)
{
    double result = std::fmod(degrees, 360.0);
    if (result < 0.0)
        result += 360.0;
    // fmod of a tiny negative number can round up to exactly 360.
    return result >= 360.0 ? 0.0 : result;
}

double DialMath::span(double minimumDegree, double maximumDegree)
{
    return normalize360(maximumDegree - minimumDegree);
}

double DialMath::halfDeadZone(double span)
{
    return (360.0 - span) / 2.0;
}

double DialMath::angleOfPoint(QPointF point, QSize widgetSize, double minimumDegree,
                              double maximumDegree)
{
    const double x = point.x() - widgetSize.width() / 2.0;
    const double y = widgetSize.height() / 2.0 - point.y();
    // The swapped atan2 arguments put 0 straight up and make clockwise positive.
    const double a = std::atan2(x, y) * 180.0 / std::numbers::pi;
    const double h = halfDeadZone(span(minimumDegree, maximumDegree));
    // Shifting by h puts the wrap in the middle of the dead zone. For -135..135, h is 45, and a
    // pointer straight up gives 180 - 45 = 135, half the span.
    return normalize360(a - minimumDegree + h) - h;
}

double DialMath::angleOfValue(int value, int minimum, int maximum, double span)
{
    if (maximum <= minimum)
        return 0.0;
    const double fraction = (double(value) - double(minimum)) / (double(maximum) - double(minimum));
    return normalize360(span * fraction);
}

int DialMath::valueOfAngle(double angle, int minimum, int maximum, double span)
{
    if (maximum <= minimum || span <= 0.0)
        return minimum;
    // Dead-zone angles land on the nearer end. With 0..10 over 270 degrees, 14 degrees gives 11 *
    // 14 / 297 + 0.5 = 1.02, so step 1.
    const double a = std::clamp(angle, 0.0, span);
    const double n = double(maximum) - double(minimum);
    // n + 1 equal sectors over span + one sector, so that both ends get a
    // sector of their own.
    const double steps = std::trunc((n + 1.0) * a / (span + span / n) + 0.5);
    return int(std::clamp(double(minimum) + steps, double(minimum), double(maximum)));
}

double DialMath::shortestDelta(double angle, double previous)
{
    // From 350 to 10 this gives 200 - 180 = 20, not -340; exactly half a turn gives -180.
    return normalize360(angle - previous + 180.0) - 180.0;
}

double DialMath::unwrap(double angle, double previous)
{
    return previous + shortestDelta(angle, previous);
}

double DialMath::linearFactor(int minimum, int maximum)
{
    // Widened first, because the full int range would overflow an int subtraction.
    const long long n = static_cast<long long>(maximum) - minimum;
    if (n > 32)
        return 1.0;
    if (n > 16)
        return 0.5;
    if (n > 8)
        return 0.25;
    return 0.125;
}

int DialMath::imageRow(int value, int minimum, int maximum, int valueRows)
{
    if (valueRows < 1 || maximum <= minimum)
        return 0;
    const double row = std::trunc((double(value) - double(minimum)) * valueRows
                                  / (double(maximum) - double(minimum)));
    // The maximum computes to valueRows itself, one past the last row, so it is clamped.
    return int(std::clamp(row, 0.0, double(valueRows - 1)));
}

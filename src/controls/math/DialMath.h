#pragma once

#include <QPointF>
#include <QSize>

// The angle and value arithmetic of a rotary knob. Angles are degrees, 0 is
// straight up and clockwise is positive. A knob turns from its minimum angle
// through `span` degrees to its maximum angle; the rest of the circle is the
// dead zone at the bottom.
//
// Every function is total: a zero-width value range or a zero span gives the
// minimum instead of dividing by zero.
class DialMath
{
public:
    // x brought into 0..360.
    static double normalize360(double degrees);
    // maximumDegree - minimumDegree brought into 0..360.
    static double span(double minimumDegree, double maximumDegree);
    // Half of the dead zone, 360 - span.
    static double halfDeadZone(double span);

    // Angle of a pointer position relative to the minimum position, from
    // -halfDeadZone to 360 - halfDeadZone (0 = minimum, span = maximum).
    static double angleOfPoint(QPointF point, QSize widgetSize, double minimumDegree,
                               double maximumDegree);
    // Angle of a value in 0..span.
    static double angleOfValue(int value, int minimum, int maximum, double span);
    // Value of an angle (clamped to 0..span).
    static int valueOfAngle(double angle, int minimum, int maximum, double span);

    // `angle` moved by whole turns so that it lies within half a turn of
    // `previous`: a drag through the dead zone does not jump.
    static double unwrap(double angle, double previous);
    // The signed difference angle - previous in -180..180.
    static double shortestDelta(double angle, double previous);

    // Value units per pixel of a linear drag, from the width of the range.
    static double linearFactor(int minimum, int maximum);

    // The row of a knob picture for a value. rows counts the rows that show
    // values; the disabled row, when there is one, is not among them. Computed
    // in floating point: a range narrower than the row count (pan, 33 values on
    // 121 rows) would otherwise divide by zero.
    static int imageRow(int value, int minimum, int maximum, int valueRows);
};

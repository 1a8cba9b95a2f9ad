#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QColor>
#include <QPoint>
#include <QRect>

// LED level meters. LED n (from 1) sits on row H - (2n - 1) from the top, with a dark gap row
// above it; the rows above the last LED's gap are the overload segment.
class MeterPainter
{
public:
    struct Kind {
        int leds;
        int width;
        int height;
    };
    static Kind kind(int type); // type 1: 36 LEDs, 4 x 76; type 2: 52 LEDs, 7 x 110

    static int ledRow(int type, int led);
    // Level in dBFS at which LED n lights (the device's level words are 8192 + 102.4 dBFS).
    static qreal ledDb(int type, int led);
    // The lowest LED that lights at the given level.
    static int ledForDb(int type, qreal db);

    static void litColumn(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    // The unlit column that the backgrounds carry under every meter.
    static void darkColumn(PanelKit &kit, int type, const QPoint &topLeft);
    // A black well around a meter column at topLeft.
    static void meterWell(PanelKit &kit, int type, const QPoint &topLeft);

private:
    static void column(PanelKit &kit, int type, const QPoint &topLeft, bool lit);
};

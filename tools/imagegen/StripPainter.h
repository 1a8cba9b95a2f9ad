#pragma once

#include "PanelKit.h"
#include "PictureSpec.h"

#include <QRect>

// The backgrounds of the input strips, of the DAW and master block and of the small strip
// modules. The strip's controls are placed by the program at fixed positions; these
// pictures put a well, frame, slot or caption under each of them.
class StripPainter
{
public:
    static void channelPair(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void gap(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void effectBay(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void phantomBack(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void phantomLed(PanelKit &kit, const PictureSpec &pic, const QRect &r);
    static void dawMaster(PanelKit &kit, const PictureSpec &pic, const QRect &r);

    // Shared with the other backgrounds.
    static void knobWell(PanelKit &kit, const QRect &knob, bool endMarks = true);
    // The slot a fader of 16 x 163 at faderRect runs in, with its dB marks; the numbers are
    // right-aligned inside numbersLeft..numbersRight.
    static void faderSlot(PanelKit &kit, const QRect &faderRect, int numbersLeft, int numbersRight);
    // Meter scale numbers centred in the band left..right beside a meter of the given type.
    static void meterScale(PanelKit &kit, int type, int meterTop, int left, int right);
};

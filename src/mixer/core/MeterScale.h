#pragma once

#include <QtGlobal>

// The LED scales of the two meter kinds: how many LEDs a level word lights
// and how many picture rows that is. Type 1 is the strips' small meter (36
// LEDs, 5 overload rows), type 2 the large meter of the meter overview and
// the meter view (52 LEDs, 6 overload rows). Every scale ends in the overload
// threshold 32768: a count one above the LED number means overload.
class MeterScale
{
public:
    static constexpr quint16 kOverloadThreshold = 32768;
    static constexpr int kLedPitch = 2; // one lit row and one gap row per LED

    // 36 for type 1, 52 for any other type.
    static int ledNumber(int type);
    // 5 for type 1, 6 for any other type.
    static int overloadRows(int type);

    // The number of thresholds (the overload threshold included) that the low
    // 16 bits of `word` reach, by binary search: 0..ledNumber(type) + 1.
    static int ledCount(quint32 word, int type);

    // Rows of the level bar, counted from the bottom of a picture `height`
    // rows high: 2 x count - 1, the whole picture on overload, never negative.
    static int levelRows(int count, int type, int height);

    // The peak marker: its top row counted from the bottom (2 x count - 1,
    // the picture height on overload) and its height in rows (2, 1 for a
    // count of 1, 0 for none, the overload rows on overload).
    struct Peak {
        int fromBottom;
        int rows;
    };
    static Peak peakRows(int count, int type, int height);
};

#pragma once

#include <QString>

// A meter's words in the words a listener uses. The device encodes a level
// as 8192 + 102.4 x dBFS in the low 16 bits of a word (0 dBFS at 8192, one
// LED step near 60 dB down at 2026) and marks an overload with 32768 or more.
// Screen readers and tooltips read a meter through this.
class MeterReading
{
public:
    static constexpr double kFloorDb = -60.0; // the lowest whole value readers get
    static constexpr quint16 kZeroDbWord = 8192;
    static constexpr double kWordsPerDb = 102.4;

    // dBFS of a word's low 16 bits (overload words give large values).
    static double decibels(quint32 word);
    static bool isOverload(quint32 word);

    // The level as a whole number of dB in kFloorDb..0 (an overload counts as
    // 0), for readers that take a number.
    static int wholeDecibels(quint32 word);

    // "-12.0 dB, peak -6.0 dB"; "no signal" below the first LED; "overload" and
    // "peak overload" for overload words.
    static QString text(quint32 levelWord, quint32 peakWord);
};

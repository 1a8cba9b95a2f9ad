#pragma once

#include <QString>

#include <cstdint>

// The twelve colours a channel or mix can carry, chosen to read well as a
// thin band on the dark skin. Core code knows them by index and as 0xRRGGBB;
// the widgets turn them into colours.
class NamePalette
{
public:
    static constexpr int kCount = 12;

    static bool isColour(int index) { return index >= 0 && index < kCount; }
    // 0xRRGGBB; 0 outside the palette.
    static std::uint32_t rgb(int index);
    // "Red", "Orange", ...: the menu's entries, in the user's language.
    static QString colourName(int index);
};

/*
 * Holds the palette as one constant table and answers index lookups from it, with 0 or an empty
 * string outside the table. The position in the table is the colour's identity, because labels
 * store the index, so moving an entry recolours the labels that use it.
 */
#include "mixer/NamePalette.h"

#include <QCoreApplication>

#include <array>

namespace {

struct Entry {
    std::uint32_t rgb;
    // The untranslated text. The macro around it in the table just marks it for translation;
    // colourName looks it up on each call, so it follows the translator installed at that moment.
    const char *name;
};

// Mid-bright tones: each stands out against the panel's greys (RGB 38..70)
// and beside the white and grey texts without glaring.
constexpr std::array<Entry, NamePalette::kCount> kEntries{{
    {0xE05A4F, QT_TRANSLATE_NOOP("NamePalette", "Red")},
    {0xE8913A, QT_TRANSLATE_NOOP("NamePalette", "Orange")},
    {0xE3C440, QT_TRANSLATE_NOOP("NamePalette", "Yellow")},
    {0x9CCB4A, QT_TRANSLATE_NOOP("NamePalette", "Lime")},
    {0x4DB870, QT_TRANSLATE_NOOP("NamePalette", "Green")},
    {0x3FB8A8, QT_TRANSLATE_NOOP("NamePalette", "Teal")},
    {0x4FB3E0, QT_TRANSLATE_NOOP("NamePalette", "Sky")},
    {0x5C84E6, QT_TRANSLATE_NOOP("NamePalette", "Blue")},
    {0x8C6FE0, QT_TRANSLATE_NOOP("NamePalette", "Violet")},
    {0xC765C9, QT_TRANSLATE_NOOP("NamePalette", "Magenta")},
    {0xE36F9C, QT_TRANSLATE_NOOP("NamePalette", "Pink")},
    {0xB0B0B0, QT_TRANSLATE_NOOP("NamePalette", "Silver")},
}};

} // namespace

std::uint32_t NamePalette::rgb(int index)
{
    return isColour(index) ? kEntries[size_t(index)].rgb : 0;
}

QString NamePalette::colourName(int index)
{
    return isColour(index)
        ? QCoreApplication::translate("NamePalette", kEntries[size_t(index)].name)
        : QString();
}

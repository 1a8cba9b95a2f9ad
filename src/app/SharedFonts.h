#pragma once

#include <QFont>

// The five fonts every area draws with. Created once by the main window before
// anything else is built; the point size is scaled by 96 / logical DPI so that
// text keeps the same pixel size at every screen resolution.
//
// The product's own bitmap-like families ("Varnak REZ7 Bold" and the others)
// are not shipped with this build; each is mapped to a DejaVu Sans file that is
// loaded by path, with antialiasing off so the skin stays crisp.
class SharedFonts
{
public:
    enum Kind { Bold7, Regular7, Expanded8, Regular8, Bold10, KindCount };

    // Builds the fonts for the given logical horizontal DPI (taken from the main
    // window). Calling it again rebuilds them.
    static void create(int logicalDpiX);
    static bool isCreated();

    static const QFont &font(Kind kind);
    static const QFont &bold7() { return font(Bold7); }
    static const QFont &regular7() { return font(Regular7); }
    static const QFont &expanded8() { return font(Expanded8); }
    static const QFont &regular8() { return font(Regular8); }
    static const QFont &bold10() { return font(Bold10); }

    // The family name of the product font a kind stands for.
    static QString productFamily(Kind kind);
    // The font file that stands in for it.
    static QString substituteFile(Kind kind);
    // The pixel-size-preserving point size: size * 96 / dpi, integer division.
    static int scaledPointSize(int size, int logicalDpiX);
};

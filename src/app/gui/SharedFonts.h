#pragma once

#include <QFont>

// The five fonts every area draws with. Created once by the main window before
// anything else is built; the point size is scaled by 96 / logical DPI so that
// text keeps the same pixel size at every screen resolution.
//
// The product's own bitmap-like families ("Varnak REZ7 Bold" and the others)
// are not shipped with this build; each is mapped to a DejaVu Sans face whose
// file is found through fontconfig and loaded by path. When none is found the
// log says which family is missing and the toolkit substitutes one.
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
    // The family and weight that stand in for it ("DejaVu Sans Condensed"
    // bold, ...), and the file fontconfig finds for them: empty, with the
    // reason in `error`, when none is installed.
    static QString substituteFamily(Kind kind);
    static QString substituteFile(Kind kind, QString *error = nullptr);
    // The pixel-size-preserving point size: size * 96 / dpi, integer division.
    static int scaledPointSize(int size, int logicalDpiX);
};

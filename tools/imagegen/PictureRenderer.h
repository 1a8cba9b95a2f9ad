#pragma once

#include "CaptionRecord.h"
#include "FontKit.h"
#include "PictureSpec.h"

#include <QImage>

// Draws one picture of the table at a scale factor: the painter is scaled, so every routine
// works in scale-1 pixels and the same table gives a 2x set.
class PictureRenderer
{
public:
    explicit PictureRenderer(const FontKit &fonts);

    // Throws std::runtime_error when the picture cannot be drawn as the table asks.
    // Every caption drawn goes to `captions` when one is given.
    QImage render(const PictureSpec &pic, int scale, CaptionLog *captions = nullptr) const;

    static bool knowsPainter(const QString &painter);

private:
    const FontKit &m_fonts;
};

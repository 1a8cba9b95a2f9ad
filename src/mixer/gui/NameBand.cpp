/*
 * Fills its rectangle with one palette colour. setColour() turns an index outside the palette into
 * kNoColour and derives the visibility from the result, so the stored colour and the shown state
 * agree.
 */
#include "mixer/NameBand.h"

#include "mixer/NameBook.h"
#include "mixer/NamePalette.h"

#include <QPainter>

NameBand::NameBand(QWidget *parent, const QRect &geometry)
    : QWidget(parent), m_colour(NameBook::kNoColour)
{
    setObjectName(QStringLiteral("NameBand"));
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Matches the initial kNoColour; setColour() shows the band.
    hide();
}

void NameBand::setColour(int paletteIndex)
{
    m_colour = NamePalette::isColour(paletteIndex) ? paletteIndex : NameBook::kNoColour;
    setVisible(m_colour != NameBook::kNoColour);
    update();
}

void NameBand::paintEvent(QPaintEvent *)
{
    if (!NamePalette::isColour(m_colour))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(NamePalette::rgb(m_colour)));
}

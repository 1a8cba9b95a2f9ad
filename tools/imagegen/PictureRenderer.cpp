/*
 * Looks up the drawing routine named in a picture's spec and runs it once per row on a transparent
 * image. The rows are stacked from top to bottom, each with its own offset and clip, so a routine
 * draws as if its row started at (0, 0). The scale is set once on the painter, which lets the
 * routines work in unscaled picture pixels. Captions go to the given log through a PanelKit made
 * for each picture.
 */
#include "PictureRenderer.h"

#include "AreaPainter.h"
#include "ButtonPainter.h"
#include "DialogPainter.h"
#include "IconPainter.h"
#include "KnobPainter.h"
#include "MeterPainter.h"
#include "PagePainter.h"
#include "PanelKit.h"
#include "StripPainter.h"
#include "ToolbarPainter.h"

#include <QHash>
#include <QPainter>

#include <functional>
#include <stdexcept>

namespace {

using RowPainter = std::function<void(PanelKit &, const PictureSpec &, int, const QRect &)>;

// Routines that draw a whole picture ignore the row argument.
template <void (*F)(PanelKit &, const PictureSpec &, const QRect &)>
void whole(PanelKit &kit, const PictureSpec &pic, int, const QRect &r)
{
    // F is a template argument, so each routine gets its own adapter with the RowPainter
    // signature.
    F(kit, pic, r);
}

const QHash<QString, RowPainter> &painters()
{
    // Built on the first call and constant afterwards, so references and iterators into it stay
    // valid. Routines that use the row are entered directly, the others through whole.
    static const QHash<QString, RowPainter> kPainters = {
        {QStringLiteral("appicon"), whole<&IconPainter::appIcon>},
        {QStringLiteral("inicon"), whole<&IconPainter::inputIcon>},
        {QStringLiteral("toolarea"), whole<&ToolbarPainter::toolArea>},
        {QStringLiteral("fxbar"), whole<&ToolbarPainter::effectBar>},
        {QStringLiteral("key"), &ButtonPainter::key},
        {QStringLiteral("viewtab"), &ButtonPainter::viewTab},
        {QStringLiteral("outtab"), &ButtonPainter::outputTab},
        {QStringLiteral("square"), &ButtonPainter::square},
        {QStringLiteral("arrow"), &ButtonPainter::arrow},
        {QStringLiteral("scrollkey"), &ButtonPainter::scrollKey},
        {QStringLiteral("knob"), &KnobPainter::knobRow},
        {QStringLiteral("knoboff"), whole<&KnobPainter::coveredKnob>},
        {QStringLiteral("fader"), whole<&KnobPainter::faderKnob>},
        {QStringLiteral("leds"), whole<&MeterPainter::litColumn>},
        {QStringLiteral("chpair"), whole<&StripPainter::channelPair>},
        {QStringLiteral("gap"), whole<&StripPainter::gap>},
        {QStringLiteral("fxbay"), whole<&StripPainter::effectBay>},
        {QStringLiteral("p48back"), whole<&StripPainter::phantomBack>},
        {QStringLiteral("p48led"), whole<&StripPainter::phantomLed>},
        {QStringLiteral("dawmaster"), whole<&StripPainter::dawMaster>},
        {QStringLiteral("namebar"), whole<&AreaPainter::nameBar>},
        {QStringLiteral("meterback"), whole<&AreaPainter::meterBack>},
        {QStringLiteral("scrollback"), whole<&AreaPainter::scrollBack>},
        {QStringLiteral("handle"), whole<&AreaPainter::scrollHandle>},
        {QStringLiteral("selectbar"), whole<&AreaPainter::selectHandle>},
        {QStringLiteral("storedlg"), whole<&DialogPainter::storeDialog>},
        {QStringLiteral("importdlg"), whole<&DialogPainter::importDialog>},
        {QStringLiteral("listitem"), &DialogPainter::listItem},
        {QStringLiteral("listback"), whole<&DialogPainter::listBack>},
        {QStringLiteral("vhandle"), whole<&DialogPainter::handlePiece>},
        {QStringLiteral("setup"), whole<&PagePainter::setupPage>},
        {QStringLiteral("about"), whole<&PagePainter::aboutPage>},
    };
    return kPainters;
}

} // namespace

PictureRenderer::PictureRenderer(const FontKit &fonts) : m_fonts(fonts) {}

bool PictureRenderer::knowsPainter(const QString &painter)
{
    // Asks the same table as render, so a name accepted here does not raise the unknown painter
    // error there.
    return painters().contains(painter);
}

QImage PictureRenderer::render(const PictureSpec &pic, int scale, CaptionLog *captions) const
{
    const auto it = painters().constFind(pic.painter);
    // Checked before the image is created. The arg call applies to the literal alone, so a percent
    // sign in the picture's name is left as it is.
    if (it == painters().constEnd())
        throw std::runtime_error(
            (pic.name + QStringLiteral(": unknown painter \"%1\"").arg(pic.painter)).toStdString());
    QImage image(pic.width * scale, pic.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    PanelKit kit(p, m_fonts, pic.name);
    kit.setCaptionLog(captions);
    const int rowHeight = pic.rowHeight();
    for (int row = 0; row < pic.rows; ++row) {
        kit.setRow(row);
        // Cleared for each row, so a flag left set by one row does not mark the captions of the
        // next.
        kit.setIncidentalCaptions(false);
        p.save();
        // The offset is in picture pixels because the scale is already set: row 3 of height 20
        // moves by 60, or 120 image pixels at scale 2.
        p.translate(0, row * rowHeight);
        // Set after the translation, so it is in row coordinates. It keeps a row from painting
        // over its neighbours, and PanelKit::record reads the row's top from it.
        p.setClipRect(QRect(0, 0, pic.width, rowHeight));
        (*it)(kit, pic, row, QRect(0, 0, pic.width, rowHeight));
        p.restore();
    }
    // Painting must be finished before the image is converted from premultiplied to plain alpha.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

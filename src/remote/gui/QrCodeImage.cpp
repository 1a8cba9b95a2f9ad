/*
 * Encodes a text with libqrencode and paints the modules into an image, scaled by whole pixels.
 */
#include "remote/QrCodeImage.h"

#include <qrencode.h>

#include <memory>

namespace {

struct CodeFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using CodePtr = std::unique_ptr<QRcode, CodeFree>;

CodePtr encode(const QString &text)
{
    // Version 0 lets the library choose the smallest code that fits; the final 1 keeps upper and
    // lower case apart. A failed encoding gives a null pointer, which both callers check.
    return CodePtr(QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
}

constexpr int kQuietZone = 4;

} // namespace

int QrCodeImage::modulesFor(const QString &text)
{
    const CodePtr code = encode(text);
    return code ? code->width : 0;
}

QImage QrCodeImage::make(const QString &text, int moduleSize)
{
    const CodePtr code = encode(text);
    if (!code || moduleSize < 1)
        return QImage();
    // The quiet zone counts on both sides: 29 modules at 4 pixels give (29 + 8) * 4 = 148 pixels.
    const int modules = code->width + 2 * kQuietZone;
    QImage image(modules * moduleSize, modules * moduleSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module's byte says whether it is dark.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < moduleSize; ++dy) {
                auto *line =
                    reinterpret_cast<QRgb *>(image.scanLine((y + kQuietZone) * moduleSize + dy));
                for (int dx = 0; dx < moduleSize; ++dx)
                    line[(x + kQuietZone) * moduleSize + dx] = qRgb(0, 0, 0);
            }
        }
    }
    return image;
}

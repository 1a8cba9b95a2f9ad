#pragma once

#include <QImage>
#include <QString>

// A QR code of a text (libqrencode), one module `moduleSize` pixels square,
// with the quiet zone of four modules around it; dark modules black on white.
// Null when the text does not fit in a QR code.
class QrCodeImage
{
public:
    static QImage make(const QString &text, int moduleSize);
    // The code's modules across (without the quiet zone); 0 when none.
    static int modulesFor(const QString &text);
};

#pragma once

#include <QPixmap>
#include <QString>

// Decodes each skin picture once and hands out shared copies (QPixmap is
// implicitly shared). A picture that does not exist gives a null pixmap, which
// every control draws as nothing; it is reported once.
class SkinPixmaps
{
public:
    static QPixmap pixmap(const QString &path);
    // Forgets every decoded picture (tests that replace resources).
    static void clear();
};

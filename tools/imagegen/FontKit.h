#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The faces the pictures are lettered with. They are loaded from their files, never found
// by name, so a missing font fails the build instead of drawing with a substitute. The
// files are those fontconfig knows for the families, or those of a given folder.
class FontKit
{
public:
    enum Face { Sans, SansBold, Condensed, CondensedBold };

    // Loads every face from fontFolder, or through fontconfig when it is empty; false (with
    // the face or file that failed) on any failure.
    bool load(const QString &fontFolder, QString *errorText);

    // A face at a pixel size, fully hinted so that small captions stay crisp at 1:1.
    QFont font(Face face, int pixelSize) const;

    static constexpr int kMinimumPixelSize = 7;

private:
    QString m_sansFamily;
    QString m_condensedFamily;
};

/*
 * Registers four DejaVu font files with Qt and hands out QFont objects built on their two family
 * names. load() finds each file, adds it to the font database and checks which family it brought.
 * It has to succeed before font() is called, because the member family names are set only at its
 * end. Faces registered before a failing one stay registered.
 */
#include "FontKit.h"

#include "platform/FontFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace {

struct FaceFile {
    const char *file;   // its name in a font folder given on the command line
    const char *family; // family the file must register
    bool bold;
};

constexpr FaceFile kFaceFiles[] = {
    {"DejaVuSans.ttf", "DejaVu Sans", false},
    {"DejaVuSans-Bold.ttf", "DejaVu Sans", true},
    {"DejaVuSansCondensed.ttf", "DejaVu Sans Condensed", false},
    {"DejaVuSansCondensed-Bold.ttf", "DejaVu Sans Condensed", true},
};

} // namespace

bool FontKit::load(const QString &fontFolder, QString *errorText)
{
    for (const FaceFile &face : kFaceFiles) {
        QString path;
        if (fontFolder.isEmpty()) {
            const kxplatform::FontFile found = kxplatform::findFontFile(face.family, face.bold);
            if (found.path.empty()) {
                *errorText = QString::fromStdString(found.error)
                    + QStringLiteral(" (install fonts-dejavu-core)");
                return false;
            }
            path = QString::fromStdString(found.path);
        } else {
            path = QDir(fontFolder).filePath(QString::fromLatin1(face.file));
        }
        // Both ways of finding a path meet here, so a missing file gets its own message instead of
        // the general load failure below.
        if (!QFileInfo::exists(path)) {
            *errorText =
                QStringLiteral("font file %1 is missing (install fonts-dejavu-core)").arg(path);
            return false;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            *errorText = QStringLiteral("font file %1 could not be loaded").arg(path);
            return false;
        }
        // A file can load and still carry another family. font() asks for faces by family name, so
        // Qt would then quietly substitute a different font.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.contains(QString::fromLatin1(face.family))) {
            *errorText = QStringLiteral("font file %1 registers %2, not %3")
                             .arg(path, families.join(QStringLiteral(", ")),
                                  QString::fromLatin1(face.family));
            return false;
        }
    }
    m_sansFamily = QStringLiteral("DejaVu Sans");
    m_condensedFamily = QStringLiteral("DejaVu Sans Condensed");
    return true;
}

QFont FontKit::font(Face face, int pixelSize) const
{
    // Regular and bold share a family name, so a face splits into a family and a bold flag.
    const bool condensed = face == Condensed || face == CondensedBold;
    QFont f(condensed ? m_condensedFamily : m_sansFamily);
    f.setPixelSize(pixelSize);
    f.setBold(face == SansBold || face == CondensedBold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

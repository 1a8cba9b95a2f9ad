#include "FontKit.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace {

struct FaceFile
{
    const char *file;
    const char *family; // family the file must register
};

constexpr FaceFile kFaceFiles[] = {
    {"DejaVuSans.ttf", "DejaVu Sans"},
    {"DejaVuSans-Bold.ttf", "DejaVu Sans"},
    {"DejaVuSansCondensed.ttf", "DejaVu Sans Condensed"},
    {"DejaVuSansCondensed-Bold.ttf", "DejaVu Sans Condensed"},
};

} // namespace

bool FontKit::load(const QString &fontFolder, QString *errorText)
{
    for (const FaceFile &face : kFaceFiles) {
        const QString path = QDir(fontFolder).filePath(QString::fromLatin1(face.file));
        if (!QFileInfo::exists(path)) {
            *errorText = QStringLiteral("font file %1 is missing (install fonts-dejavu-core)").arg(path);
            return false;
        }
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            *errorText = QStringLiteral("font file %1 could not be loaded").arg(path);
            return false;
        }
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
    const bool condensed = face == Condensed || face == CondensedBold;
    QFont f(condensed ? m_condensedFamily : m_sansFamily);
    f.setPixelSize(pixelSize);
    f.setBold(face == SansBold || face == CondensedBold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

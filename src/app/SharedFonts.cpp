/*
 * Builds one QFont per Kind and hands out references to them. create() scales each size to the
 * screen's DPI and uses the product family if it is installed, otherwise a font file loaded by
 * path. The fonts and the created flag are process-wide and have no lock. font() builds the set
 * itself when nobody has called create().
 */
#include "app/SharedFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <array>

namespace {

Q_LOGGING_CATEGORY(lcFonts, "kx460.fonts")

struct FontSpec {
    const char *productFamily;
    const char *file;
    int size;
    bool bold;
    bool condensed;
};

constexpr const char *kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// Indexed by Kind, so the rows must stay in the order of the enum.
const std::array<FontSpec, SharedFonts::KindCount> kSpecs = {{
    {"Varnak REZ7 Bold", "DejaVuSansCondensed-Bold.ttf", 7, true, true},
    {"Varnak REZ7 Regular", "DejaVuSansCondensed.ttf", 7, false, true},
    {"Varnak REZ8 Expanded", "DejaVuSans.ttf", 8, false, false},
    {"Varnak REZ8 Regular", "DejaVuSansCondensed.ttf", 8, false, true},
    {"Varnak REZ10 Bold", "DejaVuSansCondensed-Bold.ttf", 10, true, true},
}};

// A function-local static is built at the first call, which avoids constructing QFont objects
// during static initialisation, before the application object exists.
std::array<QFont, SharedFonts::KindCount> &fonts()
{
    static std::array<QFont, SharedFonts::KindCount> all;
    return all;
}

bool &created()
{
    static bool flag = false;
    return flag;
}

// Loads a font file once per process and answers its first family, or an empty
// text when the file does not load.
QString loadedFamily(const QString &path)
{
    // Failures are stored too, as an empty family, so a missing file is tried and warned about
    // once.
    static QHash<QString, QString> families;
    const auto found = families.constFind(path);
    if (found != families.constEnd())
        return *found;
    QString family;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0) {
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (!names.isEmpty())
            family = names.first();
    }
    if (family.isEmpty())
        qCWarning(lcFonts) << "cannot load font file" << path << "- the toolkit substitutes one";
    families.insert(path, family);
    return family;
}

} // namespace

int SharedFonts::scaledPointSize(int size, int logicalDpiX)
{
    if (logicalDpiX <= 0)
        return size;
    // At 120 DPI a size of 8 becomes 8 * 96 / 120 = 6 (6.4 cut off). The lower limit of 1 matters
    // at very high DPI, where the division reaches 0 and setPointSize() would reject it.
    return qMax(1, size * 96 / logicalDpiX);
}

QString SharedFonts::productFamily(Kind kind)
{
    return QString::fromLatin1(kSpecs.at(kind).productFamily);
}

QString SharedFonts::substituteFile(Kind kind)
{
    return QString::fromLatin1(kDejaVuFolder) + QString::fromLatin1(kSpecs.at(kind).file);
}

// Must run after the application object exists, since it queries the font database. A second call
// assigns new fonts to the same slots, so references from font() stay valid and show the new
// values.
void SharedFonts::create(int logicalDpiX)
{
    for (int k = 0; k < KindCount; ++k) {
        const FontSpec &fontSpec = kSpecs[k];
        QFont font;
        font.setPointSize(scaledPointSize(fontSpec.size, logicalDpiX));
        font.setBold(fontSpec.bold);
        const QString product = productFamily(Kind(k));
        const QString standIn = QFontDatabase::hasFamily(product)
                                    ? QString()
                                    : loadedFamily(substituteFile(Kind(k)));
        if (standIn.isEmpty()) {
            // The panel faces are drawn for the pixel grid: no antialiasing.
            font.setFamilies({product});
            font.setStyleHint(QFont::AnyStyle, QFont::NoAntialias);
        } else {
            // The outline stand-in at these sizes needs antialiasing, or its
            // condensed digits lose their shape ("0.00" reads "D.DD").
            font.setFamilies({standIn});
            if (fontSpec.condensed)
                font.setStretch(QFont::Condensed);
            font.setStyleHint(QFont::AnyStyle, QFont::PreferAntialias);
            font.setHintingPreference(QFont::PreferFullHinting);
        }
        fonts()[k] = font;
    }
    created() = true;
}

bool SharedFonts::isCreated()
{
    return created();
}

const QFont &SharedFonts::font(Kind kind)
{
    // 96 DPI leaves the sizes unscaled: 7 * 96 / 96 = 7.
    if (!created())
        create(96);
    return fonts().at(kind);
}

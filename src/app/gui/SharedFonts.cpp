#include "app/SharedFonts.h"

#include "device/LogCategories.h"
#include "platform/FontFiles.h"

#include <QFontDatabase>
#include <QHash>
#include <QLoggingCategory>
#include <array>

namespace {

struct FontSpec {
    const char *productFamily;
    const char *standInFamily;
    int size;
    bool bold;
    bool condensed;
};

// Rows are looked up by Kind, so their order must follow the enum: Bold7 is row 0, Bold10 row 4. A
// row left out would still compile and leave null names at the end.
const std::array<FontSpec, SharedFonts::KindCount> kSpecs = {{
    {"Varnak REZ7 Bold", "DejaVu Sans Condensed", 7, true, true},
    {"Varnak REZ7 Regular", "DejaVu Sans Condensed", 7, false, true},
    {"Varnak REZ8 Expanded", "DejaVu Sans", 8, false, false},
    {"Varnak REZ8 Regular", "DejaVu Sans Condensed", 8, false, true},
    {"Varnak REZ10 Bold", "DejaVu Sans Condensed", 10, true, true},
}};

// Held inside a function so that the QFont objects are constructed at first use, not during static
// initialisation before the application object exists.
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
    // The division truncates: size 7 at 120 DPI gives 672 / 120 = 5. The lower bound of 1 matters
    // because QFont rejects a point size of 0.
    return qMax(1, size * 96 / logicalDpiX);
}

QString SharedFonts::productFamily(Kind kind)
{
    return QString::fromLatin1(kSpecs.at(kind).productFamily);
}

QString SharedFonts::substituteFamily(Kind kind)
{
    return QString::fromLatin1(kSpecs.at(kind).standInFamily);
}

QString SharedFonts::substituteFile(Kind kind, QString *error)
{
    const FontSpec &face = kSpecs.at(kind);
    const kxplatform::FontFile found = kxplatform::findFontFile(face.standInFamily, face.bold);
    if (error)
        *error = QString::fromStdString(found.error);
    return QString::fromStdString(found.path);
}

void SharedFonts::create(int logicalDpiX)
{
    for (int k = 0; k < KindCount; ++k) {
        const FontSpec &fontSpec = kSpecs[k];
        QFont font;
        font.setPointSize(scaledPointSize(fontSpec.size, logicalDpiX));
        font.setBold(fontSpec.bold);
        const QString product = productFamily(Kind(k));
        QString standIn;
        if (!QFontDatabase::hasFamily(product)) {
            QString error;
            const QString file = substituteFile(Kind(k), &error);
            if (file.isEmpty())
                qCWarning(lcFonts).noquote()
                    << error << "(install fonts-dejavu-core) - the toolkit substitutes one for"
                    << product;
            else
                standIn = loadedFamily(file);
        }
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
        // Assigned in place, so references returned earlier by font() stay valid and see the
        // rebuilt font; copies already given to widgets do not change.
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
    if (!created())
        create(96);
    return fonts().at(kind);
}

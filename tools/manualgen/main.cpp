// kx460-manualgen: typesets the operation manual at build time.
//
//   kx460-manualgen --source FILE.md --images DIR --out FILE.pdf [--fonts DIR]
//                   [--preview FILE.png]
//
// The manual is Markdown; pictures it names are looked up in DIR (the
// interface pictures drawn by kx460-imagegen). --preview also draws the first
// page as a picture, to look at. Exits non-zero with a message when the source
// cannot be read, a picture or a font does not load or the PDF cannot be
// written.

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "kx460-manualgen: %s\n", qPrintable(message));
    return 2;
}

// Registers the DejaVu faces by path and answers the family, or an empty text.
QString loadFonts(const QString &folder, QString *error)
{
    QString family;
    for (const char *file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(file));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            *error = QStringLiteral("font file %1 could not be loaded (install fonts-dejavu-core)")
                         .arg(path);
            return QString();
        }
        if (family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family;
}

} // namespace

int main(int argc, char *argv[])
{
    // A build machine has no display; typesetting needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kx460-manualgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Typesets the KX460 operation manual."));
    parser.addHelpOption();
    const QCommandLineOption sourceOption(QStringLiteral("source"),
                                          QStringLiteral("Manual source (Markdown)."),
                                          QStringLiteral("file"));
    const QCommandLineOption imagesOption(
        QStringLiteral("images"), QStringLiteral("Folder of the pictures."), QStringLiteral("dir"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PDF to write."),
                                       QStringLiteral("file"));
    const QCommandLineOption fontsOption(
        QStringLiteral("fonts"), QStringLiteral("Folder of the DejaVu font files."),
        QStringLiteral("dir"), QStringLiteral("/usr/share/fonts/truetype/dejavu"));
    const QCommandLineOption previewOption(QStringLiteral("preview"),
                                           QStringLiteral("Also draw the first page as a picture."),
                                           QStringLiteral("file"));
    parser.addOptions({sourceOption, imagesOption, outOption, fontsOption, previewOption});
    parser.process(app);
    if (!parser.isSet(sourceOption) || !parser.isSet(outOption)) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 1;
    }

    QFile source(parser.value(sourceOption));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1").arg(source.fileName()));
    const QString markdown = QString::fromUtf8(source.readAll());

    QString error;
    const QString family = loadFonts(parser.value(fontsOption), &error);
    if (family.isEmpty())
        return fail(error);

    QTextDocument document;
    document.setDefaultFont(QFont(family, 10));
    // The pictures the manual names, from the picture folder.
    static const QRegularExpression imageLink(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    for (auto it = imageLink.globalMatch(markdown); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QString path = QDir(parser.value(imagesOption)).filePath(name);
        const QImage image(path);
        if (image.isNull())
            return fail(QStringLiteral("cannot load the picture %1").arg(path));
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }
    document.setMarkdown(markdown);

    const QString outPath = parser.value(outOption);
    const QString partPath = outPath + QStringLiteral(".part");
    {
        QPdfWriter writer(partPath);
        writer.setTitle(QStringLiteral("ctrlDesk KX460 Operation Manual"));
        writer.setCreator(QStringLiteral("kx460-manualgen"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        writer.setResolution(300);
        document.print(&writer);
    }
    if (QFileInfo(partPath).size() == 0)
        return fail(QStringLiteral("cannot write %1").arg(partPath));
    if (parser.isSet(previewOption)) {
        // A4 at 96 dots per inch, the document's own layout unit.
        QImage page(794, 1123, QImage::Format_RGB32);
        page.fill(Qt::white);
        QTextDocument preview;
        preview.setDefaultFont(document.defaultFont());
        QTextDocument *copy = document.clone(&preview);
        copy->setPageSize(QSizeF(794 - 136, 1123 - 136));
        QPainter painter(&page);
        painter.translate(68, 68);
        copy->drawContents(&painter, QRectF(0, 0, 794 - 136, 1123 - 136));
        painter.end();
        if (!page.save(parser.value(previewOption)))
            return fail(QStringLiteral("cannot write %1").arg(parser.value(previewOption)));
    }
    QFile::remove(outPath);
    if (!QFile::rename(partPath, outPath))
        return fail(QStringLiteral("cannot write %1").arg(outPath));
    return 0;
}

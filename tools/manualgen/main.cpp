// kx460-manualgen: typesets the operation manual at build time, and draws
// its labelled pictures.
//
//   kx460-manualgen --chapters DIR --images DIR[,DIR...] --out FILE.pdf
//                   [--fonts DIR] [--preview FILE.png]
//   kx460-manualgen --label LABELS.txt --picture IN.png --out OUT.png
//
// The manual is one Markdown file per chapter in DIR, in the order of their
// names; each chapter starts on a new page. A picture a chapter names is
// looked up beside the chapter, then in the picture folders. --preview also
// draws the first page as a picture, to look at. --label draws a picture
// with numbered parts from a screenshot (see docs/manual/strip-labels.txt).
// Exits non-zero with a message when a file cannot be read, a picture or a
// font does not load or the output cannot be written; a picture that does
// not load is left out with a warning.

#include "ManualLabels.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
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

using Pictures = QList<QPair<QString, QImage>>;

// Every picture a chapter names is loaded under its file name, to become a
// resource of the document; the chapter's text is changed to that name.
void loadPictures(Pictures &pictures, QString &markdown, const QString &chapterDir,
                  const QStringList &imageDirs)
{
    static const QRegularExpression imageLink(QStringLiteral("(!\\[[^\\]]*\\]\\()([^)]+)\\)"));
    QString out;
    qsizetype last = 0;
    for (auto it = imageLink.globalMatch(markdown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(2);
        QStringList tried{QDir(chapterDir).filePath(name)};
        for (const QString &dir : imageDirs)
            tried << QDir(dir).filePath(QFileInfo(name).fileName());
        QImage image;
        for (const QString &path : tried) {
            if (image.load(path))
                break;
        }
        // A screenshot not taken yet (scripts/manual-pictures.sh takes them)
        // leaves a gap, not a broken build; tst_manualpdf counts the pictures.
        if (image.isNull()) {
            std::fprintf(stderr,
                         "kx460-manualgen: warning: cannot load the picture %s (tried %s)\n",
                         qPrintable(name), qPrintable(tried.join(QStringLiteral(", "))));
            continue;
        }
        const QString key = QFileInfo(name).fileName();
        pictures.append({key, image});
        out += markdown.mid(last, match.capturedStart(2) - last) + key;
        last = match.capturedEnd(2);
    }
    out += markdown.mid(last);
    markdown = out;
}

// The pictures are screenshots at their own pixel size; on the page each fits
// the text width (A4 less the margins, in the document's 96 dpi units) and at
// most half a page in height.
void fitPictures(QTextDocument &document, const Pictures &pictures)
{
    constexpr qreal kMaxWidth = 640;
    constexpr qreal kMaxHeight = 520;
    QHash<QString, QSize> sizes;
    for (const auto &[name, image] : pictures)
        sizes.insert(name, image.size());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QSize size = sizes.value(format.name());
            if (size.isEmpty())
                continue;
            const qreal scale =
                qMin(1.0, qMin(kMaxWidth / size.width(), kMaxHeight / size.height()));
            format.setWidth(size.width() * scale);
            format.setHeight(size.height() * scale);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

int typeset(const QCommandLineParser &parser, const QString &chaptersDir, const QString &outPath)
{
    const QDir chapters(chaptersDir);
    const QStringList files = chapters.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return fail(QStringLiteral("no chapters in %1").arg(chaptersDir));

    QString error;
    const QString family = loadFonts(parser.value(QStringLiteral("fonts")), &error);
    if (family.isEmpty())
        return fail(error);

    QTextDocument document;
    document.setDefaultFont(QFont(family, 10));
    const QStringList imageDirs =
        parser.value(QStringLiteral("images")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString markdown;
    Pictures pictures;
    for (const QString &file : files) {
        QFile source(chapters.filePath(file));
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(QStringLiteral("cannot read %1").arg(source.fileName()));
        QString chapter = QString::fromUtf8(source.readAll());
        loadPictures(pictures, chapter, chaptersDir, imageDirs);
        markdown += chapter + QStringLiteral("\n\n");
    }
    // Setting the text clears the resources: the pictures come after it.
    document.setMarkdown(markdown);
    for (const auto &[name, image] : pictures)
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    fitPictures(document, pictures);
    // Each chapter on a page of its own.
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        if (!first) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
        }
        first = false;
    }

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
    if (parser.isSet(QStringLiteral("preview"))) {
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
        if (!page.save(parser.value(QStringLiteral("preview"))))
            return fail(
                QStringLiteral("cannot write %1").arg(parser.value(QStringLiteral("preview"))));
    }
    QFile::remove(outPath);
    if (!QFile::rename(partPath, outPath))
        return fail(QStringLiteral("cannot write %1").arg(outPath));
    return 0;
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
    parser.addOptions({
        {QStringLiteral("chapters"), QStringLiteral("Folder of the chapters (Markdown)."),
         QStringLiteral("dir")},
        {QStringLiteral("images"), QStringLiteral("Folders of the pictures, comma-separated."),
         QStringLiteral("dirs")},
        {QStringLiteral("out"), QStringLiteral("PDF or picture to write."), QStringLiteral("file")},
        {QStringLiteral("fonts"), QStringLiteral("Folder of the DejaVu font files."),
         QStringLiteral("dir"), QStringLiteral("/usr/share/fonts/truetype/dejavu")},
        {QStringLiteral("preview"), QStringLiteral("Also draw the first page as a picture."),
         QStringLiteral("file")},
        {QStringLiteral("label"), QStringLiteral("Parts to number on a picture."),
         QStringLiteral("file")},
        {QStringLiteral("picture"), QStringLiteral("The screenshot to number."),
         QStringLiteral("file")},
    });
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    if (parser.isSet(QStringLiteral("label")) && parser.isSet(QStringLiteral("picture"))
        && !out.isEmpty()) {
        QString error;
        if (!ManualLabels::draw(parser.value(QStringLiteral("label")),
                                parser.value(QStringLiteral("picture")), out, &error))
            return fail(error);
        return 0;
    }
    if (!parser.isSet(QStringLiteral("chapters")) || out.isEmpty()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 1;
    }
    return typeset(parser, parser.value(QStringLiteral("chapters")), out);
}

// kx460-imagegen: draws every interface picture of the picture table at build time.
//
//   kx460-imagegen --table FILE --out DIR [--scale N] [--fonts DIR]
//       writes every picture of the table into DIR (named name.png, or name@Nx.png for N > 1)
//   kx460-imagegen --table FILE --sheet FILE.png [--scale N] [--fonts DIR]
//       draws all pictures side by side on one labelled page
//   kx460-imagegen --table FILE --captions [--scale N] [--fonts DIR]
//       draws every picture and prints each caption, one a line, tab-separated: picture,
//       row, text, ink box (x,y,w,h within the row), text colour, the background pixel
//       under it that differs least from the text ("none" when transparent), "inside" or
//       "outside" its box, "incidental" or "essential"
//
// Exits non-zero with a message on any failure: unreadable table, a font that does not
// load, a caption that does not fit, a picture that cannot be written.

#include "FontKit.h"
#include "PictureRenderer.h"
#include "PictureSheet.h"
#include "PictureTable.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <stdexcept>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "kx460-imagegen: %s\n", qPrintable(message));
    return 2;
}

void printCaptions(const PictureRenderer &renderer, const QList<PictureSpec> &pictures, int scale)
{
    for (const PictureSpec &pic : pictures) {
        CaptionLog log;
        renderer.render(pic, scale, &log);
        for (const CaptionRecord &c : log) {
            const QString line =
                QStringLiteral("%1\t%2\t%3\t%4,%5,%6,%7\t%8\t%9\t%10\t%11\n")
                    .arg(c.picture)
                    .arg(c.row)
                    .arg(c.text)
                    .arg(c.ink.x())
                    .arg(c.ink.y())
                    .arg(c.ink.width())
                    .arg(c.ink.height())
                    .arg(c.colour.name(),
                         c.hasBackground ? c.background.name() : QStringLiteral("none"),
                         c.inside ? QStringLiteral("inside") : QStringLiteral("outside"),
                         c.incidental ? QStringLiteral("incidental") : QStringLiteral("essential"));
            std::fputs(line.toUtf8().constData(), stdout);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // A build machine has no display; the pictures need none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kx460-imagegen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws the ctrlDesk KX460 interface pictures."));
    parser.addHelpOption();
    const QCommandLineOption tableOption(QStringLiteral("table"), QStringLiteral("Picture table."),
                                         QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                       QStringLiteral("dir"));
    const QCommandLineOption sheetOption(QStringLiteral("sheet"),
                                         QStringLiteral("Write the picture sheet."),
                                         QStringLiteral("file"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                         QStringLiteral("Scale factor (1 to 4)."),
                                         QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption fontsOption(
        QStringLiteral("fonts"),
        QStringLiteral("Folder of the DejaVu font files (default: found through fontconfig)."),
        QStringLiteral("dir"));
    const QCommandLineOption captionsOption(QStringLiteral("captions"),
                                            QStringLiteral("Print every caption drawn."));
    parser.addOptions(
        {tableOption, outOption, sheetOption, captionsOption, scaleOption, fontsOption});
    parser.process(app);

    const int modes = int(parser.isSet(outOption)) + int(parser.isSet(sheetOption))
        + int(parser.isSet(captionsOption));
    if (!parser.isSet(tableOption) || modes != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 1;
    }
    bool scaleOk = false;
    const int scale = parser.value(scaleOption).toInt(&scaleOk);
    if (!scaleOk || scale < 1 || scale > 4)
        return fail(QStringLiteral("--scale must be 1, 2, 3 or 4"));

    QString error;
    PictureTable table;
    if (!table.load(parser.value(tableOption), &error))
        return fail(error);
    FontKit fonts;
    if (!fonts.load(parser.value(fontsOption), &error))
        return fail(error);
    for (const PictureSpec &pic : table.pictures()) {
        if (!PictureRenderer::knowsPainter(pic.painter))
            return fail(QStringLiteral("%1: unknown painter \"%2\"").arg(pic.name, pic.painter));
    }

    const PictureRenderer renderer(fonts);
    try {
        if (parser.isSet(sheetOption)) {
            const QImage sheet = PictureSheet(fonts, renderer).render(table.pictures(), scale);
            if (!sheet.save(parser.value(sheetOption), "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(parser.value(sheetOption)));
            return 0;
        }
        if (parser.isSet(captionsOption)) {
            printCaptions(renderer, table.pictures(), scale);
            return 0;
        }
        const QDir out(parser.value(outOption));
        if (!QDir().mkpath(out.path()))
            return fail(QStringLiteral("cannot create %1").arg(out.path()));
        for (const PictureSpec &pic : table.pictures()) {
            const QImage image = renderer.render(pic, scale);
            if (image.size() != QSize(pic.width * scale, pic.height * scale))
                return fail(QStringLiteral("%1: drawn at the wrong size").arg(pic.name));
            QString name = pic.name;
            if (scale > 1)
                name.replace(QStringLiteral(".png"), QStringLiteral("@%1x.png").arg(scale));
            if (!image.save(out.filePath(name), "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(out.filePath(name)));
        }
    } catch (const std::exception &e) {
        return fail(QString::fromStdString(e.what()));
    }
    return 0;
}

// The PDF the build typesets beside the program, read back with poppler's
// tools: a page at least per chapter, every chapter's title in its text,
// and every picture the chapters name in it.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Gives what the program printed, or an empty string if it did not start, ran over a minute or
// returned an error. The caller's checks then fail by themselves: without text from pdfinfo, for
// instance, the page count is 0, less than the number of chapters.
QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TstManualPdf : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so the test below can
    // count on the tools and on m_pdf.
    void initTestCase();
    void pagesTitlesAndPictures();

private:
    QString m_pdf;
};

void TstManualPdf::initTestCase()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                 "poppler-utils is needed (scripts/setup-deps.sh)");
    m_pdf = qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/KX460_OperationManual.pdf");
    QVERIFY2(QFileInfo(m_pdf).isFile(), qPrintable(m_pdf));
}

void TstManualPdf::pagesTitlesAndPictures()
{
    const QDir chapters(QStringLiteral(KX_MANUAL_DIR "/en"));
    const QStringList files = chapters.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    QStringList titles;
    int pictures = 0;
    // Only the first match in each file is used, as the chapter's title. The blank after the #
    // keeps out deeper headings such as "## Faders".
    static const QRegularExpression heading(QStringLiteral("^# +(.+)$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\([^)]+\\)"));
    for (const QString &name : files) {
        QFile file(chapters.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        titles << heading.match(text).captured(1).trimmed();
        // Counts mentions, not files: a picture named twice adds two.
        for (auto it = picture.globalMatch(text); it.hasNext(); it.next())
            ++pictures;
    }

    const QString info = output(QStringLiteral("pdfinfo"), {m_pdf});
    // A line "Pages:   42" gives 42; if there is no such line, the capture is empty and toInt()
    // gives 0.
    const int pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    qInfo("%d pages, %d chapters, %d pictures", pages, int(files.size()), pictures);
    QVERIFY2(pages >= files.size(), qPrintable(info));

    // Compatibility form: the typeset ligatures ("ﬀ") back to their letters.
    const QString text = output(QStringLiteral("pdftotext"), {m_pdf, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    for (const QString &title : titles)
        QVERIFY2(text.contains(title), qPrintable(title));

    // One line per picture after the two heading lines.
    const QStringList images = output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_pdf})
                                   .split('\n', Qt::SkipEmptyParts);
    // If pdfimages fails the list is empty and the left side is -2, so the check fails even when
    // no chapter names a picture.
    QVERIFY2(images.size() - 2 >= pictures,
             qPrintable(QStringLiteral("%1 pictures in the PDF, %2 named")
                            .arg(images.size() - 2)
                            .arg(pictures)));
}

QTEST_MAIN(TstManualPdf)
#include "tst_manualpdf.moc"

// The picture generator itself: the same table at scale 2 gives every picture at twice the
// size, and bad input (a missing font, a malformed table, a caption that cannot fit) fails
// the build with a message instead of drawing something wrong.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The contrast ratio of the web accessibility guidelines (text wants 4.5:1).
#include "Contrast.h"

namespace {

// Both paths come from environment variables that the test run must set; initTestCase() checks
// that they lead somewhere.
QString generator()
{
    return qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/kx460-imagegen");
}

QString tablePath()
{
    return qEnvironmentVariable("KX460_SOURCE_DIR")
        + QStringLiteral("/tools/imagegen/pictures.table");
}

struct Run {
    // Stays -1 if the generator did not start, did not finish in time or crashed, so the tests can
    // tell that from an exit code it chose itself.
    int exitCode = -1;
    QString errors;
    QString output;
};

Run runGenerator(const QStringList &arguments)
{
    QProcess p;
    p.start(generator(), arguments);
    Run run;
    // Returns the untouched defaults: exit code -1 and no text.
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    run.output = QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

// The file is closed when f goes out of scope, so its text is on disk before the generator starts.
// The path is valid only as long as the caller keeps dir.
QString writeTable(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("test.table"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
    return path;
}

// One line of "kx460-imagegen --captions".
struct Caption {
    QString picture;
    // The row within the picture, counted from 0; a key has one row for each of its states.
    int row = 0;
    QString text;
    // The rectangle the drawn letters cover, in pixels of the whole picture.
    QRect ink;
    QColor colour;
    // Kept as text because it may be "none", when nothing opaque lies under the letters, and not a
    // colour.
    QString background;
    bool inside = false;
    // Marks a caption that the legibility test passes over.
    bool incidental = false;
};

// Each line has eight fields parted by tabs, the fourth being x,y,width,height: "10,5,20,12"
// becomes QRect(10, 5, 20, 12). One line of another shape gives an empty list for the whole
// output, so a changed format fails the callers' checks and is not half read.
QList<Caption> parseCaptions(const QString &output)
{
    QList<Caption> captions;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 8)
            return {};
        const QStringList box = f[3].split(QLatin1Char(','));
        if (box.size() != 4)
            return {};
        Caption c;
        c.picture = f[0];
        c.row = f[1].toInt();
        c.text = f[2];
        c.ink = QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        c.colour = QColor(f[4]);
        c.background = f[5];
        c.inside = f[6] == QLatin1String("inside");
        c.incidental = f[7] == QLatin1String("incidental");
        captions.append(c);
    }
    return captions;
}

} // namespace

class TestImageGen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scaleTwoDoublesEveryPicture();
    void refusesBadInput_data();
    void refusesBadInput();
    void drawsTheSheet();
    void captionsAreLegibleAndInsideTheirBoxes();
    void faderCapLeavesTheScaleNumbersFree();
};

void TestImageGen::initTestCase()
{
    QVERIFY2(QFileInfo(generator()).isExecutable(), qPrintable(generator()));
    QVERIFY2(QFileInfo::exists(tablePath()), qPrintable(tablePath()));
}

void TestImageGen::scaleTwoDoublesEveryPicture()
{
    QTemporaryDir one, two;
    QVERIFY(one.isValid() && two.isValid());
    const Run a =
        runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--out"), one.path()});
    QVERIFY2(a.exitCode == 0, qPrintable(a.errors));
    const Run b = runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--out"),
                                two.path(), QStringLiteral("--scale"), QStringLiteral("2")});
    QVERIFY2(b.exitCode == 0, qPrintable(b.errors));
    const QStringList pictures = QDir(one.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    // Without a least number, an empty directory would pass, as the loop below would have nothing
    // to compare.
    QVERIFY(pictures.size() > 80);
    for (const QString &name : pictures) {
        const QImage small(QDir(one.path()).filePath(name));
        const QImage large(QDir(two.path())
                               .filePath(QString(name).replace(QStringLiteral(".png"),
                                                               QStringLiteral("@2x.png"))));
        QVERIFY2(!large.isNull(), qPrintable(name));
        // Exact in both directions: 49 x 80 must come out as 98 x 160.
        QCOMPARE(large.size(), small.size() * 2);
    }
}

void TestImageGen::refusesBadInput_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");
    // A line with all seven fields and nothing wrong in it. The other rows depart from it in one
    // respect each, so the message can be tied to that one.
    const QString good =
        QStringLiteral("kx_btn_ok.png | 49 | 80 | 4 | key | caption=OK lit=blue | OK key\n");
    QTest::newRow("missing font") << good
                                  << QStringList{QStringLiteral("--fonts"),
                                                 QStringLiteral("/nonexistent")}
                                  << QStringLiteral("font");
    // The height must be a multiple of the row count: 80 / 4 gives rows of 20, while 81 leaves 1
    // over.
    QTest::newRow("rows do not divide")
        << QStringLiteral("kx_btn_ok.png | 49 | 81 | 4 | key | caption=OK | OK key\n")
        << QStringList() << QStringLiteral("rows");
    // Only five of the seven fields are there.
    QTest::newRow("missing field") << QStringLiteral("kx_btn_ok.png | 49 | 80 | 4 | key\n")
                                   << QStringList() << QStringLiteral("7 fields");
    QTest::newRow("unknown painter")
        << QStringLiteral("kx_btn_ok.png | 49 | 80 | 4 | teapot | | OK key\n") << QStringList()
        << QStringLiteral("teapot");
    // The picture is 12 pixels wide with rows of 40 / 4 = 10, too little for six letters.
    QTest::newRow("caption too long")
        << QStringLiteral("kx_btn_ok.png | 12 | 40 | 4 | key | caption=CANCEL | tiny key\n")
        << QStringList() << QStringLiteral("does not fit");
    QTest::newRow("listed twice") << good + good << QStringList() << QStringLiteral("twice");
    QTest::newRow("empty table") << QStringLiteral("# nothing\n") << QStringList()
                                 << QStringLiteral("no pictures");
}

void TestImageGen::refusesBadInput()
{
    QFETCH(QString, table);
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    const Run run = runGenerator(
        QStringList{QStringLiteral("--table"), writeTable(dir, table), QStringLiteral("--out"), out}
        + extra);
    // A refusal has to be the generator's own decision: 0 would mean it accepted the input, and -1
    // that it crashed, hung or never started.
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1,
             qPrintable(QStringLiteral("exit %1").arg(run.exitCode)));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

void TestImageGen::drawsTheSheet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("sheet.png"));
    const Run run =
        runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--sheet"), sheet});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QImage image(sheet);
    QVERIFY(!image.isNull());
    // Wide enough for the widest picture (the 24-strip name bar) and tall enough for the
    // two full-page backgrounds.
    QVERIFY(image.width() >= 1221);
    // Two backgrounds of 537 rows one above the other need at least 1074.
    QVERIFY(image.height() >= 2 * 537);
}

void TestImageGen::captionsAreLegibleAndInsideTheirBoxes()
{
    const Run run =
        runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--captions")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QList<Caption> captions = parseCaptions(run.output);
    QVERIFY(!captions.isEmpty());

    // Collected and reported together, so that one run lists each caption at fault and not just
    // the first.
    QStringList faults;
    QSet<QString> seen;
    for (const Caption &c : captions) {
        // The key is picture/row/text, as in kx_btn_ok.png/1/OK, the form of the list at the end.
        seen.insert(c.picture + QLatin1Char('/') + QString::number(c.row) + QLatin1Char('/')
                    + c.text);
        if (c.incidental)
            continue;
        const QString where =
            QStringLiteral("%1 row %2 \"%3\"").arg(c.picture).arg(c.row).arg(c.text);
        if (!c.inside)
            faults << where + QStringLiteral(": letters outside their box");
        if (c.background == QLatin1String("none")) {
            faults << where + QStringLiteral(": nothing opaque under the letters");
            // There is no colour to compare with, so no ratio can be worked out.
            continue;
        }
        const double k = Contrast::ratio(c.colour, QColor(c.background));
        // With the limit at 4.5, grey #777777 on white, about 4.48:1, would be listed.
        if (k < Contrast::kText)
            faults << where
                    + QStringLiteral(": %1 on %2 is %3:1")
                          .arg(c.colour.name(), c.background)
                          .arg(k, 0, 'f', 2);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // The captions a musician reads first are all among those checked, lit and unlit.
    for (const char *expected :
         {"kx_btn_mute.png/0/MUTE", "kx_btn_mute.png/1/MUTE", "kx_btn_solo.png/0/SOLO",
          "kx_btn_solo.png/1/SOLO", "kx_btn_send.png/0/SEND", "kx_btn_send.png/1/SEND",
          "kx_back_460_ch.png/0/EFFECT", "kx_back_460_ch.png/0/60", "kx_back_460_ch.png/0/+6",
          "kx_btn_ok.png/1/OK", "kx_btn_top_mix.png/0/MIXER"})
        QVERIFY2(seen.contains(QString::fromUtf8(expected)), expected);
}

void TestImageGen::faderCapLeavesTheScaleNumbersFree()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Run run =
        runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--out"), dir.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    // A second run, because the first gives the cap's picture and this one the places of the
    // captions.
    run = runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--captions")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QList<Caption> captions = parseCaptions(run.output);

    // The fader control sits at (32, 300)-(47, 462) of the left strip and draws its cap
    // anywhere between those rows: its opaque columns must miss every number, at every
    // value, so only the columns matter.
    const QImage cap = QImage(dir.filePath(QStringLiteral("kx_fdr_silver.png")))
                           .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!cap.isNull());
    // Start values the wrong way round, so the first pixel that is not fully transparent sets both
    // ends.
    int capLeft = cap.width(), capRight = -1;
    for (int x = 0; x < cap.width(); ++x)
        for (int y = 0; y < cap.height(); ++y)
            if (qAlpha(cap.pixel(x, y)) > 0) {
                // Any alpha above 0 counts, so the soft edge of the cap belongs to it too.
                capLeft = std::min(capLeft, x);
                capRight = std::max(capRight, x);
            }
    // The cap's columns moved to the control's place in the strip, both ends included: opaque
    // columns 2 to 13 would give x = 34 and width 12. The height is 462 - 300 + 1 = 163, the full
    // travel.
    const QRect capColumns(32 + capLeft, 300, capRight - capLeft + 1, 163);
    // The mute and solo keys (20 x 24 at (4, 311) and (4, 337)) with a pixel's margin.
    const QRect keys = QRect(4, 311, 20, 50).adjusted(-1, -1, 1, 1);

    int numbers = 0;
    for (const Caption &c : captions) {
        // Keeps the captions of the strip's fader part, from row 300 down and starting left of
        // column 51.
        if (c.picture != QLatin1String("kx_back_460_ch.png") || c.ink.top() < 300
            || c.ink.left() >= 51)
            continue;
        ++numbers;
        QVERIFY2(!c.ink.intersects(capColumns), qPrintable(c.text));
        // The letters are widened by a pixel as well as the keys, so at least two clear pixels
        // must lie between them.
        QVERIFY2(!c.ink.adjusted(-1, -1, 1, 1).intersects(keys), qPrintable(c.text));
    }
    // "+6", "0", "5", "10", "20", "30", "40", "60" and the infinity sign.
    QCOMPARE(numbers, 9);
}

// No GUI application is needed: the drawing is done in the generator's process, and QImage and
// QColor work without one.
QTEST_GUILESS_MAIN(TestImageGen)
#include "tst_imagegen.moc"

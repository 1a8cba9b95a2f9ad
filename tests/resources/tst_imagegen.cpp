// The picture generator itself: the same table at scale 2 gives every picture at twice the
// size, and bad input (a missing font, a malformed table, a caption that cannot fit) fails
// the build with a message instead of drawing something wrong.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString generator()
{
    return qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/kx460-imagegen");
}

QString tablePath()
{
    return qEnvironmentVariable("KX460_SOURCE_DIR") + QStringLiteral("/tools/imagegen/pictures.table");
}

struct Run
{
    int exitCode = -1;
    QString errors;
};

Run runGenerator(const QStringList &arguments)
{
    QProcess p;
    p.start(generator(), arguments);
    Run run;
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

QString writeTable(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("test.table"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
    return path;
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
    const Run a = runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--out"), one.path()});
    QVERIFY2(a.exitCode == 0, qPrintable(a.errors));
    const Run b = runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--out"), two.path(),
                                QStringLiteral("--scale"), QStringLiteral("2")});
    QVERIFY2(b.exitCode == 0, qPrintable(b.errors));
    const QStringList pictures = QDir(one.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY(pictures.size() > 80);
    for (const QString &name : pictures) {
        const QImage small(QDir(one.path()).filePath(name));
        const QImage large(QDir(two.path()).filePath(QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"))));
        QVERIFY2(!large.isNull(), qPrintable(name));
        QCOMPARE(large.size(), small.size() * 2);
    }
}

void TestImageGen::refusesBadInput_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");
    const QString good = QStringLiteral("kx_btn_ok.png | 49 | 80 | 4 | key | caption=OK lit=blue | OK key\n");
    QTest::newRow("missing font") << good << QStringList{QStringLiteral("--fonts"), QStringLiteral("/nonexistent")}
                                  << QStringLiteral("font");
    QTest::newRow("rows do not divide") << QStringLiteral("kx_btn_ok.png | 49 | 81 | 4 | key | caption=OK | OK key\n")
                                        << QStringList() << QStringLiteral("rows");
    QTest::newRow("missing field") << QStringLiteral("kx_btn_ok.png | 49 | 80 | 4 | key\n") << QStringList()
                                   << QStringLiteral("7 fields");
    QTest::newRow("unknown painter") << QStringLiteral("kx_btn_ok.png | 49 | 80 | 4 | teapot | | OK key\n")
                                     << QStringList() << QStringLiteral("teapot");
    QTest::newRow("caption too long") << QStringLiteral("kx_btn_ok.png | 12 | 40 | 4 | key | caption=CANCEL | tiny key\n")
                                      << QStringList() << QStringLiteral("does not fit");
    QTest::newRow("listed twice") << good + good << QStringList() << QStringLiteral("twice");
    QTest::newRow("empty table") << QStringLiteral("# nothing\n") << QStringList() << QStringLiteral("no pictures");
}

void TestImageGen::refusesBadInput()
{
    QFETCH(QString, table);
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    const Run run = runGenerator(QStringList{QStringLiteral("--table"), writeTable(dir, table), QStringLiteral("--out"), out} + extra);
    QVERIFY2(run.exitCode != 0 && run.exitCode != -1, qPrintable(QStringLiteral("exit %1").arg(run.exitCode)));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

void TestImageGen::drawsTheSheet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("sheet.png"));
    const Run run = runGenerator({QStringLiteral("--table"), tablePath(), QStringLiteral("--sheet"), sheet});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    const QImage image(sheet);
    QVERIFY(!image.isNull());
    // Wide enough for the widest picture (the 24-strip name bar) and tall enough for the
    // two full-page backgrounds.
    QVERIFY(image.width() >= 1221);
    QVERIFY(image.height() >= 2 * 537);
}

QTEST_GUILESS_MAIN(TestImageGen)
#include "tst_imagegen.moc"

// Pictures decoded ahead on threads of their own: SkinPixmaps hands out the
// same picture as when it decodes the file itself (the sharp twin with its
// ratio included), each prefetched picture is taken once, and a missing file
// or one never asked for leaves nothing behind.

#include "controls/PicturePrefetch.h"
#include "controls/SkinPixmaps.h"

#include <QtTest>

class TestPicturePrefetch : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void samePictureAsDecodedHere_data();
    void samePictureAsDecodedHere();
    void eachIsTakenOnce();
    void missingOrUnusedLeavesNothing();
};

void TestPicturePrefetch::cleanup()
{
    PicturePrefetch::clear();
    SkinPixmaps::clear();
    qunsetenv("KX460_PICTURE_RATIO");
}

void TestPicturePrefetch::samePictureAsDecodedHere_data()
{
    QTest::addColumn<QByteArray>("ratio");
    QTest::addColumn<QString>("path");
    QTest::newRow("1x knobs") << QByteArray("1") << ":/images/kx_knob_wh.png";
    QTest::newRow("2x knobs") << QByteArray("2") << ":/images/kx_knob_wh.png";
    QTest::newRow("2x strip background") << QByteArray("2") << ":/images/kx_back_460_ch.png";
}

void TestPicturePrefetch::samePictureAsDecodedHere()
{
    QFETCH(QByteArray, ratio);
    QFETCH(QString, path);
    qputenv("KX460_PICTURE_RATIO", ratio);

    const QPixmap decodedHere = SkinPixmaps::pixmap(path);
    QVERIFY(!decodedHere.isNull());
    SkinPixmaps::clear();

    const QString file = SkinPixmaps::fileFor(path);
    QCOMPARE(file.contains(QLatin1String("@2x")), ratio == "2");
    PicturePrefetch::start({file});
    const QPixmap prefetched = SkinPixmaps::pixmap(path);
    // Taken: nothing of it is left to take.
    QVERIFY(!PicturePrefetch::take(file));
    QCOMPARE(prefetched.devicePixelRatio(), decodedHere.devicePixelRatio());
    QCOMPARE(SkinPixmaps::size(prefetched), SkinPixmaps::size(decodedHere));
    QCOMPARE(prefetched.hasAlphaChannel(), decodedHere.hasAlphaChannel());
    QCOMPARE(prefetched.toImage(), decodedHere.toImage());
}

void TestPicturePrefetch::eachIsTakenOnce()
{
    const QString file = QStringLiteral(":/images/kx_knob_pan_wh.png");
    PicturePrefetch::start({file, file}); // a repeat starts nothing more
    const std::optional<QImage> first = PicturePrefetch::take(file);
    QVERIFY(first);
    QCOMPARE(*first, QImage(file));
    QVERIFY(!PicturePrefetch::take(file));
}

void TestPicturePrefetch::missingOrUnusedLeavesNothing()
{
    const QString missing = QStringLiteral(":/images/no_such_picture.png");
    const QString unused = QStringLiteral(":/images/kx_knob_s_wh.png");
    PicturePrefetch::start({missing, unused, QString()});
    // A file that does not decode is decoded (and reported) the ordinary way.
    QVERIFY(!PicturePrefetch::take(missing));
    QVERIFY(SkinPixmaps::pixmap(missing).isNull());
    PicturePrefetch::clear();
    QVERIFY(!PicturePrefetch::take(unused));
    QVERIFY(!SkinPixmaps::pixmap(unused).isNull());
}

QTEST_MAIN(TestPicturePrefetch)
#include "tst_pictureprefetch.moc"

// Every interface picture under ":/images/" has the size and rows its users draw it with,
// and the looks the rows stand for: lit keys brighter than unlit ones, mute red, solo yellow,
// disabled rows grey, meter LEDs on their rows, knob pointers at the row's angle.
//
// The sizes are written here on their own, from where the controls place the pictures; they
// are deliberately not read from the generator's table.

#include "KnobPointer.h"
#include "controls/SkinPixmaps.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>
#include <QtTest>

namespace {

struct Expected {
    const char *name;
    int width;
    int height; // whole picture
    int rows;
};

// Sizes given with the controls that use the pictures, and (marked) those that follow from
// the controls' positions where only the control is placed.
const Expected kPictures[] = {
    {"kx460_icon_128.png", 128, 128, 1},
    {"kx_back_460_top_s.png", 787, 27, 1},
    {"kx_back_460_top_m.png", 889, 27, 1},
    {"kx_back_460_top_l.png", 991, 27, 1},
    {"kx_btn_close.png", 20, 80, 4},
    {"kx_btn_minimum.png", 20, 80, 4},
    {"kx_btn_file.png", 20, 80, 4},
    {"kx_btn_store.png", 37, 80, 4},
    {"kx_btn_question.png", 20, 80, 4},
    {"kx_btn_top_mix.png", 34, 84, 4},
    {"kx_btn_meter.png", 34, 84, 4},
    {"kx_btn_setting.png", 34, 84, 4},
    {"kx_btn_info.png", 34, 84, 4},
    {"kx_btn_pulldown.png", 20, 80, 4},           // arrow width: list width minus arrow offset
    {"iom_bak_textbox_pulldown.png", 175, 30, 2}, // items 15 high in a 187-wide list at x 6
    {"kx_back_pulldown.png", 187, 355, 1},        // the scene list's size
    {"kx_460_back_setting.png", 991, 537, 1},
    {"kx_back_hp_knob_dis.png", 35, 37, 1},
    {"kx_btn_controlpanel.png", 143, 80, 4}, // the column of 143 x 20 lists
    {"kx_btn_remote.png", 143, 80, 4},  // beside the setup page title, as wide as the key below
    {"kx_btn_newtoken.png", 90, 80, 4}, // the remote-control page's new-token key
    {"kx_btn_midi.png", 143, 80, 4},    // the setup view's MIDI control key
    {"kx_btn_square.png", 19, 76, 4},   // right edge on the list column's edge
    {"kx_knob_bk.png", 28, 28 * 121, 121},
    {"kx_back_460_ch.png", 100, 497, 1},
    {"kx_back_gap.png", 4, 484, 1},
    {"kx_btn_link.png", 24, 39, 3}, // centred on the strip boundary above the divider
    {"kx_btn_mute.png", 20, 72, 3}, // left of the fader backdrop, 26 apart
    {"kx_btn_solo.png", 20, 72, 3},
    {"kx_btn_hpf.png", 22, 66, 3},
    {"kx_btn_phase.png", 22, 66, 3},
    {"kx_knob_wh.png", 28, 28 * 121, 121},
    {"kx_knob_pan_wh.png", 28, 28 * 121, 121},
    {"kx_knob_s_wh.png", 25, 25 * 121, 121},
    {"kx_fdr_silver.png", 16, 30, 1},
    {"kx_fdr_red.png", 16, 30, 1},
    {"kx_460_meter_led_s_on.png", 4, 76, 1},
    {"kx_460_meter_led_l_on.png", 7, 110, 1},
    {"kx_icon_analog.png", 22, 30, 1}, // between the meter and the HPF key
    {"kx_icon_adat.png", 22, 30, 1},
    {"kx_icon_line.png", 22, 30, 1},
    {"kx_back_effect.png", 43, 50, 1},
    {"kx_btn_on.png", 20, 60, 3},
    {"kx_btn_e.png", 20, 80, 4},
    {"kx_back_48v.png", 15, 21, 1},
    {"kx_led_48v_on.png", 9, 9, 1},
    {"kx_back_460_daw_master.png", 171, 538, 1},
    {"kx_back_460_daw_master_meter.png", 171, 387, 1},
    {"kx_btn_send.png", 20, 60, 3},
    {"kx_btn_hp.png", 20, 60, 3},
    {"kx_output_tab.png", 51, 136, 4},
    {"kx_ch_name_bar_1.png", 51 * 24 - 3, 14, 1}, // the strips of each layout, from x 1
    {"kx_ch_name_bar_2.png", 51 * 18 - 3, 14, 1},
    {"kx_ch_name_bar_3.png", 51 * 18 - 3, 14, 1},
    {"kx_ch_name_bar_4.png", 51 * 12 - 3, 14, 1},
    {"kx_ch_name_bar_5.png", 51 * 16 - 3, 14, 1},
    {"kx_ch_name_bar_6.png", 51 * 14 - 3, 14, 1},
    {"kx_ch_name_bar_7.png", 51 * 14 - 3, 14, 1},
    {"kx_460_back_scroll.png", 814, 24, 1},
    {"kx_460_back_scroll_none.png", 814, 24, 1},
    {"kx_btn_ch_select_l.png", 12, 32, 2}, // leaves a 790-pixel groove as the meter bar
    {"kx_btn_ch_select_r.png", 12, 32, 2},
    {"kx_460_scroll.png", 526, 16, 1},
    {"kx_460_scroll_l.png", 724, 16, 1},
    {"kx_back_460_meter_l_1.png", 813, 160, 1},
    {"kx_back_460_meter_l_2.png", 813, 160, 1},
    {"kx_back_460_meter_l_3.png", 813, 160, 1},
    {"kx_back_460_meter_s_1.png", 813, 160, 1},
    {"kx_back_460_meter_l_4.png", 813, 160, 1},
    {"kx_back_460_meter_m_1.png", 813, 160, 1},
    {"kx_back_460_meter_m_2.png", 813, 160, 1},
    {"kx_serectbar_460_meter.png", 526, 13, 1}, // 16 meters of 33 pixels in the 13-high bar
    {"fx_toolbar_l.png", 5, 27, 1},
    {"fx_toolbar_c.png", 5, 27, 1},
    {"fx_toolbar_r.png", 5, 27, 1},
    {"ch_fx_icon0.png", 64, 64, 1},
    {"ch_fx_icon1.png", 64, 64, 1},
    {"orb_z_icon.png", 64, 64, 1},
    {"iom_nsw_scr_up_1.png", 12, 24, 2},
    {"iom_nsw_scr_dow_1.png", 12, 24, 2},
    {"iom_skb_up.png", 12, 4, 1},
    {"iom_skb_dow.png", 12, 4, 1},
    {"iom_skb_mid.png", 12, 8, 1},
    {"iom_skb_gap.png", 12, 1, 1},
    {"kx_back_store.png", 247, 472, 1},
    {"kx_back_import.png", 462, 433, 1},
    {"kx_btn_ok.png", 49, 80, 4}, // right edge on the lists' right edge
    {"kx_btn_cancel.png", 49, 80, 4},
    {"kx_btn_import.png", 20, 80, 4},
    {"kx_btn_folder.png", 20, 80, 4},
    {"iom_bak_textbox_store.png", 189, 30, 2},
    {"kx_back_textbox.png", 189, 30, 2},
    {"kx_460_back_about.png", 991, 537, 1},
    {"kx_btn_check_update.png", 144, 80, 4},
};

QString resourcePath(const char *name)
{
    return QStringLiteral(":/images/") + QLatin1String(name);
}

QImage loadPicture(const QString &path)
{
    QImage image(path);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

QRect rowRect(const QImage &image, int rows, int row)
{
    const int h = image.height() / rows;
    return QRect(0, row * h, image.width(), h);
}

struct RowColour {
    double red = 0, green = 0, blue = 0, luminance = 0, saturation = 0;
    int pixels = 0;
};

// Mean colour of the visible pixels of a rectangle.
RowColour meanColour(const QImage &image, const QRect &r)
{
    RowColour m;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 128)
                continue;
            m.red += c.red();
            m.green += c.green();
            m.blue += c.blue();
            m.saturation += c.hsvSaturationF();
            ++m.pixels;
        }
    }
    if (m.pixels > 0) {
        m.red /= m.pixels;
        m.green /= m.pixels;
        m.blue /= m.pixels;
        m.saturation /= m.pixels;
    }
    m.luminance = 0.299 * m.red + 0.587 * m.green + 0.114 * m.blue;
    return m;
}

double luminanceAt(const QImage &image, int x, int y)
{
    const QColor c = QColor::fromRgba(image.pixel(x, y));
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void hasSizeAndRows_data();
    void hasSizeAndRows();
    void resourcesHoldExactlyTheseNames();
    void everyPictureHasASharpTwin();
    void everyPictureTheCodeNamesExists();
    void litRowIsBrighterThanUnlit_data();
    void litRowIsBrighterThanUnlit();
    void muteLightsRedAndSoloYellow();
    void disabledRowIsGrey_data();
    void disabledRowIsGrey();
    void meterLedsSitOnTheirRows_data();
    void meterLedsSitOnTheirRows();
    void knobPointerFollowsTheRow_data();
    void knobPointerFollowsTheRow();
};

void TestPictures::hasSizeAndRows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("rows");
    for (const Expected &e : kPictures)
        QTest::newRow(e.name) << resourcePath(e.name) << e.width << e.height << e.rows;
}

void TestPictures::hasSizeAndRows()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, rows);
    const QImage image = loadPicture(path);
    QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" does not load")));
    QCOMPARE(image.size(), QSize(width, height));
    // Every row shows something, and no two neighbouring rows are the same picture: a
    // picture drawn with fewer states than its users divide it into fails here.
    for (int r = 0; r < rows; ++r) {
        const QRect rect = rowRect(image, rows, r);
        QVERIFY2(meanColour(image, rect).pixels > 0,
                 qPrintable(QStringLiteral("row %1 is empty").arg(r)));
        if (r > 0)
            QVERIFY2(image.copy(rect) != image.copy(rowRect(image, rows, r - 1)),
                     qPrintable(QStringLiteral("rows %1 and %2 are the same").arg(r - 1).arg(r)));
    }
}

void TestPictures::resourcesHoldExactlyTheseNames()
{
    QSet<QString> expected;
    for (const Expected &e : kPictures)
        expected.insert(QLatin1String(e.name));
    // The sharp twins ("name@2x.png") are checked by everyPictureHasASharpTwin.
    const QStringList present =
        QDir(QStringLiteral(":/images"))
            .entryList(QDir::Files)
            .filter(QRegularExpression(QStringLiteral("^(?!.*@2x\\.png$)")));
    const QSet<QString> found(present.cbegin(), present.cend());
    QCOMPARE(QStringList((found - expected).values()), QStringList());
    QCOMPARE(QStringList((expected - found).values()), QStringList());
}

void TestPictures::everyPictureHasASharpTwin()
{
    // Each picture has a twin of exactly twice its width and height for screens
    // at 200 %, and no twin is without its picture.
    QStringList wrong;
    const QStringList present = QDir(QStringLiteral(":/images")).entryList(QDir::Files);
    int twins = 0;
    for (const QString &name : present) {
        if (name.endsWith(QLatin1String("@2x.png"))) {
            ++twins;
            if (!present.contains(name.chopped(7) + QLatin1String(".png")))
                wrong << name + QLatin1String(": no picture of its own");
            continue;
        }
        const QImage picture(QStringLiteral(":/images/") + name);
        const QImage twin(QStringLiteral(":/images/") + SkinPixmaps::twinPath(name, 2));
        if (twin.isNull())
            wrong << name + QLatin1String(": no twin");
        else if (twin.size() != picture.size() * 2)
            wrong << QStringLiteral("%1: %2x%3, twin %4x%5")
                         .arg(name)
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(twin.width())
                         .arg(twin.height());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    QCOMPARE(twins * 2, int(present.size()));
}

void TestPictures::everyPictureTheCodeNamesExists()
{
    // Every ":/images/" name written in the program's sources must be a picture that exists;
    // names with a number pattern (%1, %d) are tried with 0 and 1.
    const QString source = qEnvironmentVariable("KX460_SOURCE_DIR");
    QVERIFY2(!source.isEmpty(), "KX460_SOURCE_DIR is not set");
    static const QRegularExpression kName(QStringLiteral(":/images/([A-Za-z0-9_%]+\\.png)"));
    QStringList missing;
    int names = 0;
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("plugins")}) {
        QDirIterator it(source + QLatin1Char('/') + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = kName.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                QStringList candidates{name};
                if (name.contains(QLatin1Char('%'))) {
                    static const QRegularExpression kPattern(QStringLiteral("%(d|\\d)"));
                    candidates = {QString(name).replace(kPattern, QStringLiteral("0")),
                                  QString(name).replace(kPattern, QStringLiteral("1"))};
                }
                for (const QString &c : candidates) {
                    ++names;
                    if (QImage(QStringLiteral(":/images/") + c).isNull())
                        missing.append(c + QStringLiteral(" (")
                                       + QDir(source).relativeFilePath(file) + QLatin1Char(')'));
                }
            }
        }
    }
    qInfo("%d picture names found in the sources", names);
    QCOMPARE(missing, QStringList());
}

void TestPictures::litRowIsBrighterThanUnlit_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rows");
    for (const char *name :
         {"kx_btn_mute.png", "kx_btn_solo.png", "kx_btn_link.png", "kx_btn_hpf.png",
          "kx_btn_phase.png", "kx_btn_send.png", "kx_btn_hp.png", "kx_btn_on.png"})
        QTest::newRow(name) << resourcePath(name) << 3;
    for (const char *name :
         {"kx_btn_e.png", "kx_btn_square.png", "kx_output_tab.png", "kx_btn_top_mix.png",
          "kx_btn_meter.png", "kx_btn_setting.png", "kx_btn_info.png", "kx_btn_check_update.png",
          "kx_btn_store.png", "kx_btn_close.png", "kx_btn_ok.png"})
        QTest::newRow(name) << resourcePath(name) << 4;
}

void TestPictures::litRowIsBrighterThanUnlit()
{
    QFETCH(QString, path);
    QFETCH(int, rows);
    const QImage image = loadPicture(path);
    QVERIFY(!image.isNull());
    const RowColour off = meanColour(image, rowRect(image, rows, 0));
    const RowColour on = meanColour(image, rowRect(image, rows, 1));
    QVERIFY2(on.luminance > off.luminance + 12,
             qPrintable(QStringLiteral("lit %1, unlit %2").arg(on.luminance).arg(off.luminance)));
    // And in a colour told apart at a glance, not just a lighter grey.
    const double distance = qSqrt(qPow(on.red - off.red, 2) + qPow(on.green - off.green, 2)
                                  + qPow(on.blue - off.blue, 2));
    QVERIFY2(distance > 40, qPrintable(QStringLiteral("colour distance %1").arg(distance)));
}

void TestPictures::muteLightsRedAndSoloYellow()
{
    const QImage mute = loadPicture(resourcePath("kx_btn_mute.png"));
    const QImage solo = loadPicture(resourcePath("kx_btn_solo.png"));
    QVERIFY(!mute.isNull() && !solo.isNull());
    const RowColour red = meanColour(mute, rowRect(mute, 3, 1));
    QVERIFY2(
        red.red > red.green + 80 && red.red > red.blue + 80,
        qPrintable(QStringLiteral("mute lit: %1 %2 %3").arg(red.red).arg(red.green).arg(red.blue)));
    const RowColour yellow = meanColour(solo, rowRect(solo, 3, 1));
    QVERIFY2(yellow.red > yellow.blue + 80 && yellow.green > yellow.blue + 80
                 && qAbs(yellow.red - yellow.green) < 60,
             qPrintable(QStringLiteral("solo lit: %1 %2 %3")
                            .arg(yellow.red)
                            .arg(yellow.green)
                            .arg(yellow.blue)));
}

void TestPictures::disabledRowIsGrey_data()
{
    QTest::addColumn<QString>("path");
    for (const Expected &e : kPictures) {
        if (e.rows == 4)
            QTest::newRow(e.name) << resourcePath(e.name);
    }
}

void TestPictures::disabledRowIsGrey()
{
    QFETCH(QString, path);
    const QImage image = loadPicture(path);
    QVERIFY(!image.isNull());
    const RowColour disabled = meanColour(image, rowRect(image, 4, 3));
    const RowColour off = meanColour(image, rowRect(image, 4, 0));
    const RowColour on = meanColour(image, rowRect(image, 4, 1));
    QVERIFY2(disabled.saturation < 0.12,
             qPrintable(QStringLiteral("saturation %1").arg(disabled.saturation)));
    QVERIFY2(disabled.luminance < off.luminance && disabled.luminance < on.luminance,
             qPrintable(QStringLiteral("disabled %1, off %2, on %3")
                            .arg(disabled.luminance)
                            .arg(off.luminance)
                            .arg(on.luminance)));
}

void TestPictures::meterLedsSitOnTheirRows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("leds");
    QTest::addColumn<int>("overloadRows");
    QTest::newRow("type 1") << resourcePath("kx_460_meter_led_s_on.png") << 36 << 4;
    QTest::newRow("type 2") << resourcePath("kx_460_meter_led_l_on.png") << 52 << 6;
}

void TestPictures::meterLedsSitOnTheirRows()
{
    QFETCH(QString, path);
    QFETCH(int, leds);
    QFETCH(int, overloadRows);
    const QImage image = loadPicture(path);
    QVERIFY(!image.isNull());
    const int h = image.height();
    const int cx = image.width() / 2;
    // A meter showing n LEDs copies the bottom 2n - 1 rows: LED n is lit on row h - (2n - 1),
    // with a dark row between neighbours.
    for (int n = 1; n <= leds; ++n) {
        const int lit = h - (2 * n - 1);
        const int gap = h - 2 * n;
        QVERIFY2(luminanceAt(image, cx, lit) > 70,
                 qPrintable(QStringLiteral("LED %1 (row %2) is not lit").arg(n).arg(lit)));
        QVERIFY2(luminanceAt(image, cx, gap) < 20,
                 qPrintable(QStringLiteral("row %1 above LED %2 is not dark").arg(gap).arg(n)));
    }
    // The overload segment at the top is lit red.
    for (int y = 0; y < overloadRows; ++y) {
        const QColor c = QColor::fromRgba(image.pixel(cx, y));
        QVERIFY2(c.red() > 180 && c.green() < 100 && c.blue() < 100,
                 qPrintable(QStringLiteral("overload row %1").arg(y)));
    }
    QCOMPARE(h - 2 * leds, overloadRows);
}

void TestPictures::knobPointerFollowsTheRow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("firstDegree");
    QTest::addColumn<double>("lastDegree");
    // The pan knobs turn over -90..90 and have a picture of their own; every other knob
    // turns over -150..150.
    QTest::newRow("white") << resourcePath("kx_knob_wh.png") << -150.0 << 150.0;
    QTest::newRow("white pan") << resourcePath("kx_knob_pan_wh.png") << -90.0 << 90.0;
    QTest::newRow("small white") << resourcePath("kx_knob_s_wh.png") << -150.0 << 150.0;
    QTest::newRow("black") << resourcePath("kx_knob_bk.png") << -150.0 << 150.0;
}

void TestPictures::knobPointerFollowsTheRow()
{
    QFETCH(QString, path);
    QFETCH(double, firstDegree);
    QFETCH(double, lastDegree);
    const QImage image = loadPicture(path);
    QVERIFY(!image.isNull());
    const int rows = 121;
    QCOMPARE(image.height(), image.width() * rows);
    for (int r : {0, 15, 30, 45, 60, 75, 90, 105, 120}) {
        const std::optional<double> angle = KnobPointer::angleInRow(image, rows, r);
        QVERIFY2(angle, qPrintable(QStringLiteral("row %1 shows no pointer").arg(r)));
        const double expected = firstDegree + (lastDegree - firstDegree) * r / (rows - 1);
        QVERIFY2(qAbs(*angle - expected) < 10,
                 qPrintable(QStringLiteral("row %1: pointer at %2 degrees, expected %3")
                                .arg(r)
                                .arg(*angle)
                                .arg(expected)));
    }
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"

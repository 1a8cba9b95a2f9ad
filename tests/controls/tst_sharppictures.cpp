// At 200 % (QT_SCALE_FACTOR=2) the controls draw the sharp twins of their
// pictures ("name@2x.png") pixel for pixel, at the same logical size and
// places as at 100 %: a button row, a knob row, a fader knob on its track and
// the lit part of a meter's LED row. A blurred picture (the 1x one scaled up)
// would differ from the twin, so these comparisons fail for it.
#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/SkinPixmaps.h"
#include "mixer/MeterController.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

// A picture over black: transparent corners compare as black.
QImage onBlack(const QImage &part)
{
    QImage out(part.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, part);
    return out;
}

// What the widget shows, over black.
QImage grab(QWidget *widget)
{
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0); // compared pixel for pixel with the twin
    return onBlack(image);
}

// The twin's own pixels (the reader marks "@2x" files with a ratio of 2).
QImage twin(const QString &path)
{
    QImage image =
        QImage(SkinPixmaps::twinPath(path, 2)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

// The 1x picture's part scaled to twice its size: what a blurred screen shows.
QImage blurred(const QString &path, const QRect &part)
{
    return QImage(path)
        .copy(part)
        .scaled(part.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestSharpPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonRow();
    void knobRow();
    void faderKnob();
    void meterLeds();
    void logicalSizesStay();

private:
    QWidget *m_window = nullptr;
};

void TestSharpPictures::initTestCase()
{
    QCOMPARE(SkinPixmaps::pictureRatio(), 2);
    m_window = new QWidget;
    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    m_window->setPalette(palette);
    m_window->resize(300, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_window->devicePixelRatio(), 2.0);
}

void TestSharpPictures::buttonRow()
{
    const QString path = QStringLiteral(":/images/kx_btn_mute.png");
    auto *mute = new SimpleToggleButtonController(m_window, QPoint(4, 4), path);
    mute->show();
    // The picture's rows are the button's height apart, at both sizes.
    QCOMPARE(mute->width(), QImage(path).width());
    QCOMPARE(QImage(path).height() % mute->height(), 0);

    const QImage shown = grab(mute);
    const QImage sharp = onBlack(twin(path).copy(0, 0, mute->width() * 2, mute->height() * 2));
    QCOMPARE(shown.size(), sharp.size());
    QCOMPARE(shown, sharp);
    QVERIFY(shown != onBlack(blurred(path, QRect(QPoint(0, 0), mute->size()))));

    mute->setChecked(true); // the second row
    const QImage lit = grab(mute);
    QCOMPARE(
        lit,
        onBlack(twin(path).copy(0, mute->height() * 2, mute->width() * 2, mute->height() * 2)));
}

void TestSharpPictures::knobRow()
{
    const QString path = QStringLiteral(":/images/kx_knob_wh.png");
    auto *knob = new DialController(m_window, QRect(40, 4, 28, 28), path);
    CDial *dial = knob->dial();
    dial->setRange(-16, 16);
    dial->setMinimumDegree(-90.0);
    dial->setMaximumDegree(90.0);
    dial->setNSubImages(121);
    dial->updateDial();
    dial->setValue(16); // the last row
    knob->show();
    QTest::qWait(10);
    const int rowHeight = QImage(path).height() / 121;
    const int row = dial->currentRow();
    QCOMPARE(row, 120);
    const QImage sharp =
        onBlack(twin(path).copy(0, row * rowHeight * 2, dial->width() * 2, dial->height() * 2));
    QCOMPARE(grab(dial), sharp);
}

void TestSharpPictures::faderKnob()
{
    const QString knobPath = QStringLiteral(":/images/kx_fdr_silver.png");
    auto *fader = new FaderController(m_window, QRect(80, 4, 16, 163), QString(), knobPath);
    fader->show();
    fader->setValue(127, false);
    // The knob's travel counts logical pixels: the track less the knob.
    QCOMPARE(fader->knobSize(), QImage(knobPath).size());
    QCOMPARE(fader->travel(), 163 - QImage(knobPath).height());
    const QRect knob = fader->knobRect();
    const QImage shown =
        grab(fader).copy(knob.x() * 2, knob.y() * 2, knob.width() * 2, knob.height() * 2);
    QCOMPARE(shown, onBlack(twin(knobPath)));
}

void TestSharpPictures::meterLeds()
{
    const QString lit = QStringLiteral(":/images/kx_460_meter_led_s_on.png");
    auto *meter = new MeterController(m_window, QPoint(120, 4), lit, QString(), 1);
    meter->show();
    QCOMPARE(meter->size(), QImage(lit).size());
    meter->applyWords(0xffffffffu, 0xffffffffu); // everything lit
    QTest::qWait(10);
    const QImage shown = grab(meter);
    QCOMPARE(shown.size(), twin(lit).size());
    // Lit rows come from the twin; where the meter lights, it shows it exactly.
    int litPixels = 0;
    const QImage sharp = onBlack(twin(lit));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != qRgb(0, 0, 0)) {
                ++litPixels;
                if (shown.pixel(x, y) != sharp.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3, twin %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shown.pixel(x, y), 0, 16)
                                         .arg(sharp.pixel(x, y), 0, 16)));
            }
    QVERIFY(litPixels > shown.width() * shown.height() / 4);
}

void TestSharpPictures::logicalSizesStay()
{
    const QPixmap picture = SkinPixmaps::pixmap(QStringLiteral(":/images/kx_btn_solo.png"));
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(SkinPixmaps::size(picture), QImage(QStringLiteral(":/images/kx_btn_solo.png")).size());
    const QPixmap half = SkinPixmaps::part(picture, QRect(0, 0, 10, 5));
    QCOMPARE(SkinPixmaps::size(half), QSize(10, 5));
    QCOMPARE(half.size(), QSize(20, 10));
    QCOMPARE(SkinPixmaps::twinPath(QStringLiteral(":/images/a.b/c.png"), 2),
             QStringLiteral(":/images/a.b/c@2x.png"));
    QCOMPARE(SkinPixmaps::twinPath(QStringLiteral("noext"), 2), QStringLiteral("noext"));
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSharpPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharppictures.moc"

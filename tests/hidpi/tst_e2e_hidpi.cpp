// End to end on a large X display: the real editor against the real virtual
// device, once at 100 % and once at QT_SCALE_FACTOR=2. At 200 % the window is
// twice as large and the tool area's STORE button shows the sharp twin of its
// picture pixel for pixel (a picture scaled up from 100 % would not match);
// at 100 % it shows the 100 % picture pixel for pixel. Screenshots of the
// mixer and setup views at both sizes go beside the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace EndToEnd;

namespace {

// The STORE button of the tool area: its place in the window (logical
// pixels) and its picture.
const QPoint kStoreButton(264, 3);
const QString kStorePicture = QStringLiteral("kx_btn_store");

// Counts the opaque pixels of a picture's first row that differ from the
// screen at `origin`; -1 when the row does not fit on the screen.
int differingPixels(const QImage &screen, const QPoint &origin, const QImage &picture, int rows)
{
    const int rowHeight = picture.height() / rows;
    if (!screen.rect().contains(QRect(origin, QSize(picture.width(), rowHeight))))
        return -1;
    int differing = 0;
    for (int y = 0; y < rowHeight; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = picture.pixel(x, y);
            if (qAlpha(want) == 255 && screen.pixel(origin + QPoint(x, y)) != want)
                ++differing;
        }
    return differing;
}

// The fewest differing pixels of the row over the places near `origin` (the
// window manager may place the window's contents a few pixels off what it
// reports).
int bestMatch(const QImage &screen, const QPoint &origin, const QImage &picture, int rows,
              int reach)
{
    int best = -1;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int differing = differingPixels(screen, origin + QPoint(dx, dy), picture, rows);
            if (differing >= 0 && (best < 0 || differing < best))
                best = differing;
        }
    return best;
}

} // namespace

class TstEndToEndHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void sharpAtEitherSize_data();
    void sharpAtEitherSize();

private:
    EditorSession m_session;
    QSize m_singleSize;
};

void TstEndToEndHiDpi::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.startDevice({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
}

void TstEndToEndHiDpi::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndHiDpi::cleanup()
{
    m_session.stopEditor();
}

void TstEndToEndHiDpi::sharpAtEitherSize_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("100 %") << 1;
    QTest::newRow("200 %") << 2;
}

void TstEndToEndHiDpi::sharpAtEitherSize()
{
    QFETCH(int, scale);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    m_session.startEditor();
    qunsetenv("QT_SCALE_FACTOR");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(m_session.ready(), qPrintable(m_session.lastState()), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!titledWindows().isEmpty(), 15000);
    const ScreenWindow window = mainWindow();
    QTest::qWait(500); // the first meter frames and repaints

    const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
    const QString shot = QStringLiteral(KX_SCREENSHOT_DIR "/mixer-view%1.png").arg(suffix);
    const QImage screen = grabScreen(shot, window.rect);
    QVERIFY(!screen.isNull());

    // The picture the screen asks for, drawn pixel for pixel where the
    // button sits.
    const QImage picture(QStringLiteral(KX_PICTURE_DIR "/") + kStorePicture + suffix
                         + QStringLiteral(".png"));
    QVERIFY(!picture.isNull());
    const QPoint origin = window.rect.topLeft() + kStoreButton * scale;
    // The button's picture holds four rows; the first is the normal look.
    QCOMPARE(
        bestMatch(screen, origin, picture.convertToFormat(QImage::Format_ARGB32), 4, 8 * scale), 0);
    if (scale == 2) {
        // A 100 % picture scaled up is not what is shown.
        const QImage small(QStringLiteral(KX_PICTURE_DIR "/") + kStorePicture
                           + QStringLiteral(".png"));
        const QImage blurred =
            small.scaled(small.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(bestMatch(screen, origin, blurred, 4, 16) > 0);
        // The whole window doubles.
        QCOMPARE(window.rect.size(), m_singleSize * 2);
    } else {
        m_singleSize = window.rect.size();
    }

    // The setup view at the same size.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window.id});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+s")});
    QTest::qWait(800);
    const ScreenWindow setup = mainWindow();
    QVERIFY(
        !grabScreen(QStringLiteral(KX_SCREENSHOT_DIR "/setup-view%1.png").arg(suffix), setup.rect)
             .isNull());
}

QTEST_MAIN(TstEndToEndHiDpi)
#include "tst_e2e_hidpi.moc"

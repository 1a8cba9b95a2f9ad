// Pictures of the setup page, the about page and vqusb_cp on a real X display,
// for looking at: each is drawn, checked to be the page's size and not blank,
// and written to the screenshot folder.

#include "PanelWindow.h"
#include "SetupViewFixture.h"
#include "VdevDaemon.h"
#include "app/SetupView.h"
#include "app/SharedFonts.h"
#include "controls/ComboBoxController.h"
#include "controls/MenuBox.h"
#include "mixer/ParamId.h"
#include "update/AboutView.h"
#include "update/EasterEgg.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// Opens each page as a real window, waits until it shows the data it was given, grabs it as an
// image and hands it to save(), which checks that it is not blank and writes it as a PNG. The
// setup and about pages run on SetupViewFixture, the control panel on a VdevDaemon that must be
// running first. The pictures are meant for a person to look at, so the tests check only sizes, a
// few states and the number of colours.
QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    return QStringLiteral(KX_SCREENSHOT_DIR "/") + name;
}

// More than a handful of colours: the page was really drawn.
int colourCount(const QImage &image)
{
    // Every third pixel in both directions is enough: a page of 991 x 537 gives 331 x 179 = 59249
    // samples. A blank page would count as one colour.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

void save(const QImage &image, const QString &name)
{
    // A failed check here leaves only save(); the calling test is marked as failed but goes on to
    // its next picture.
    QVERIFY(colourCount(image) > 50);
    QVERIFY(image.save(screenshotPath(name)));
}

} // namespace

class TestSetupScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setupPage();
    void aboutPage();
    void controlPanel();
};

void TestSetupScreens::initTestCase()
{
    // Needed because one picture is taken from the screen itself and not from a widget.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs an X display");
    SharedFonts::create(96);
}

void TestSetupScreens::setupPage()
{
    SetupViewFixture f;
    // The values are set before the view exists, so it opens with a varied page and not with the
    // defaults alone.
    f.set(ParamId::kLineOutRoutingBase + 1, 0, 4);
    f.set(ParamId::kLineOutRoutingBase + 2, 0, 12);
    f.set(ParamId::kPortAOutRoutingBase + 0, 0, 1);
    f.set(ParamId::kPortBOutRoutingBase + 0, 0, 13);
    f.set(ParamId::kDigitalMode, 0, 1); // port B on S/PDIF
    f.set(ParamId::kOutputLevelKnobs, 0, 0b1000);
    f.set(ParamId::kOutputLevelBase + 0, 0, 100);
    f.set(ParamId::kOutputLevelBase + 1, 0, 64);
    f.set(ParamId::kHpfFrequency, 0, 2);
    SetupView view(nullptr, f.setup.get());
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    // Without a frame the window is just the page, so the screen area taken later holds no title
    // bar.
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.move(40, 40);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Waits until the value 2 set above is shown as its text, so the picture is not taken too
    // early.
    QTRY_COMPARE(view.lists()[SetupView::kHpfList]->shownText(), QStringLiteral("80Hz"));
    const QImage page = view.grab().toImage();
    QCOMPARE(page.size(), QSize(991, 537));
    save(page, QStringLiteral("setup-page.png"));

    // With a routing list open, as the screen shows it.
    ComboBoxController *list = view.lists()[SetupView::kFirstLineOutList + 1];
    list->slotOpenPopup();
    QVERIFY(list->menuBox());
    QVERIFY(QTest::qWaitForWindowExposed(list->menuBox()));
    // The open list is a window of its own, which grabbing the view would leave out. The page's
    // rectangle is therefore cut from the screen, in global coordinates.
    const QRect area(view.mapToGlobal(QPoint(0, 0)), view.size());
    const QImage open = QGuiApplication::primaryScreen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage();
    save(open, QStringLiteral("setup-page-list-open.png"));
    list->slotDestroyMenuBox();
}

void TestSetupScreens::aboutPage()
{
    SetupViewFixture f;
    AboutView view(nullptr, f.setup.get(), nullptr);
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Row 2 is the last one, so the picture waits until the rows have been filled.
    QTRY_VERIFY(!view.firmwareVersionLabel(2)->text().isEmpty());
    const QImage page = view.grab().toImage();
    QCOMPARE(page.size(), QSize(991, 537));
    save(page, QStringLiteral("about-page.png"));

    // The acknowledgements, part-way through their pass.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, AboutView::creditsSpot().center());
    QVERIFY(view.credits());
    // Stepping by hand brings the lines into view at once, without waiting for the timer.
    for (int step = 0; step < 200; ++step)
        view.credits()->advance();
    save(view.grab().toImage(), QStringLiteral("about-page-credits.png"));
}

void TestSetupScreens::controlPanel()
{
    VdevDaemon daemon;
    // The daemon comes before the window that connects to its socket and, being declared first,
    // also outlives it.
    QVERIFY(daemon.start());
    PanelWindow window(VdevDaemon::socketPath());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isReachable());
    save(window.grab().toImage(), QStringLiteral("vqusb_cp.png"));
}

QTEST_MAIN(TestSetupScreens)
#include "tst_setupscreens.moc"

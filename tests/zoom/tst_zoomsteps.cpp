// The zoom's arithmetic, its preferences and the hand-over of a restart:
// which step fits which screen, the default a screen's scale gives, stored
// positions that follow the zoom, and a hand-over that survives bad text.

#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "app/ZoomHandOver.h"
#include "app/ZoomPreferences.h"
#include "app/ZoomSteps.h"

#include <QTest>

// Qt Test runs init() before each test and each data row, so no stored setting passes from one to
// the next. The environment is not reset there: handOverIsTakenOnce() is the one test that writes
// it, and it takes the value out again.
class TestZoomSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fitting_data();
    void fitting();
    void defaultFollowsTheScreen_data();
    void defaultFollowsTheScreen();
    void stepsStopAtTheEnds();
    void chosenStepIsKept();
    void positionsFollowTheZoom();
    void noticeOncePerKey();
    void handOverRoundTrip_data();
    void handOverRoundTrip();
    void handOverIgnoresBadText_data();
    void handOverIgnoresBadText();
    void handOverIsTakenOnce();
};

namespace {
// The window at 100 %. The odd width makes rounding visible: 995 x 1.25 = 1243.75 becomes 1244,
// while 995 x 1.75 = 1741.25 becomes 1741.
const QSize kWindow(995, 568);
}

void TestZoomSteps::initTestCase()
{
    // init() clears MySettings, so a run outside the sandbox must end before that. A failure here
    // makes Qt Test skip the test functions, and init() with them.
    QVERIFY2(qEnvironmentVariableIsSet("KX460_TEST_SANDBOX"), "run through tests/run-isolated.sh");
}

void TestZoomSteps::init()
{
    MySettings().clear();
}

void TestZoomSteps::fitting_data()
{
    // Names and types must match the QFETCH() calls in fitting(); the values of a row follow the
    // order of the columns.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QSize>("window");
    QTest::newRow("1080p, 150 %") << 150 << QSize(1920, 1080) << 150 << QSize(1493, 852);
    QTest::newRow("1080p, 200 % steps to 175 %")
        << 200 << QSize(1920, 1080) << 175 << QSize(1741, 994);
    // 175 % needs 1741 pixels and 150 % needs 1493, both wider than 1280; 125 % is the first to
    // fit.
    QTest::newRow("720p, 200 % steps to 125 %")
        << 200 << QSize(1280, 720) << 125 << QSize(1244, 710);
    // Here the height decides: 1244 fits into 1280, but 710 does not fit into 690.
    QTest::newRow("720p less a panel, 125 % steps to 100 %")
        << 125 << QSize(1280, 690) << 100 << QSize(995, 568);
    QTest::newRow("exactly the window") << 150 << QSize(1493, 852) << 150 << QSize(1493, 852);
    QTest::newRow("one pixel short") << 150 << QSize(1492, 852) << 125 << QSize(1244, 710);
    // 995 is wider than 800, yet the result is still a step and not an error value.
    QTest::newRow("too small for any: 100 %") << 200 << QSize(800, 600) << 100 << QSize(995, 568);
    QTest::newRow("large screen, 200 %") << 200 << QSize(2400, 1300) << 200 << QSize(1990, 1136);
}

void TestZoomSteps::fitting()
{
    QFETCH(int, chosen);
    QFETCH(QSize, available);
    QFETCH(int, expected);
    QFETCH(QSize, window);
    const int fits = ZoomSteps::fitting(chosen, available, kWindow);
    QCOMPARE(fits, expected);
    // The size is checked too, so a change in rounding shows even where the step stays the same.
    QCOMPARE(ZoomSteps::screenSize(kWindow, fits), window);
}

void TestZoomSteps::defaultFollowsTheScreen_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("expected");
    QTest::newRow("1") << 1.0 << 100;
    // 1.1 lies nearer to 100 % and 1.2 nearer to 125 %, so this row and the next hold the switch
    // from both sides.
    QTest::newRow("1.1") << 1.1 << 100;
    QTest::newRow("1.2") << 1.2 << 125;
    QTest::newRow("1.25") << 1.25 << 125;
    QTest::newRow("1.5") << 1.5 << 150;
    QTest::newRow("1.75") << 1.75 << 175;
    QTest::newRow("2") << 2.0 << 200;
    QTest::newRow("3: the largest step") << 3.0 << 200;
    QTest::newRow("0.75: the smallest step") << 0.75 << 100;
}

void TestZoomSteps::defaultFollowsTheScreen()
{
    QFETCH(qreal, ratio);
    QFETCH(int, expected);
    QCOMPARE(ZoomSteps::defaultFor(ratio), expected);
}

void TestZoomSteps::stepsStopAtTheEnds()
{
    QCOMPARE(ZoomSteps::next(100), 125);
    QCOMPARE(ZoomSteps::next(175), 200);
    // At an end the same step comes back; there is no wrap to the other end.
    QCOMPARE(ZoomSteps::next(200), 200);
    QCOMPARE(ZoomSteps::previous(125), 100);
    QCOMPARE(ZoomSteps::previous(100), 100);
    QVERIFY(!ZoomSteps::isStep(130));
}

void TestZoomSteps::chosenStepIsKept()
{
    // The argument is the fallback for an empty store. The later calls pass one that differs from
    // the stored value, so the two cannot be confused.
    QCOMPARE(ZoomPreferences::chosen(150), 150);
    ZoomPreferences::setChosen(175);
    QCOMPARE(ZoomPreferences::chosen(100), 175);
    // Not a step: neither stored nor read.
    ZoomPreferences::setChosen(130);
    QCOMPARE(ZoomPreferences::chosen(100), 175);
    // Written past setChosen(), which ignores 130, to reach the check made on reading.
    MySettings().setValue(QLatin1String(PreferenceKeys::kZoom), 130);
    QCOMPARE(ZoomPreferences::chosen(125), 125);
    MySettings().setValue(QLatin1String(PreferenceKeys::kZoom), QStringLiteral("big"));
    QCOMPARE(ZoomPreferences::chosen(125), 125);
}

void TestZoomSteps::positionsFollowTheZoom()
{
    {
        // The positions divide evenly by 1.5, so the way to 150 % and back loses nothing to
        // rounding. The kNoPosition entry and the folder show what the conversion must leave
        // alone.
        MySettings settings;
        settings.setValue(QLatin1String(PreferenceKeys::kX), 600);
        settings.setValue(QLatin1String(PreferenceKeys::kY), 300);
        settings.setValue(QStringLiteral("FX/FX0/x"), 900);
        settings.setValue(QStringLiteral("FX/FX0/y"), PreferenceKeys::kNoPosition);
        settings.setValue(QStringLiteral("FX/ORBZ/x"), 30);
        settings.setValue(QStringLiteral("FX/ORBZ/y"), 45);
        settings.setValue(QStringLiteral("FX/FX0/WorkingFolder1"), QStringLiteral("/tmp"));
    }
    // Stored before the zoom existed, so at 100 %.
    ZoomPreferences::convertPositionsTo(150);
    {
        MySettings settings;
        // Positions count in units of the zoomed window, so they shrink as the zoom grows: 600 x
        // 100 / 150 = 400.
        QCOMPARE(settings.value(QLatin1String(PreferenceKeys::kX)).toInt(), 400);
        QCOMPARE(settings.value(QLatin1String(PreferenceKeys::kY)).toInt(), 200);
        QCOMPARE(settings.value(QStringLiteral("FX/FX0/x")).toInt(), 600);
        QCOMPARE(settings.value(QStringLiteral("FX/FX0/y")).toInt(), PreferenceKeys::kNoPosition);
        QCOMPARE(settings.value(QStringLiteral("FX/ORBZ/x")).toInt(), 20);
        QCOMPARE(settings.value(QStringLiteral("FX/ORBZ/y")).toInt(), 30);
        QCOMPARE(settings.value(QStringLiteral("FX/FX0/WorkingFolder1")).toString(),
                 QStringLiteral("/tmp"));
    }
    // Again at the same zoom: nothing moves.
    ZoomPreferences::convertPositionsTo(150);
    // The zoom of the stored values has to be remembered: scaled from 100 % once more, 400 would
    // become 267.
    QCOMPARE(MySettings().value(QLatin1String(PreferenceKeys::kX)).toInt(), 400);
    // Back to 100 %: where they started.
    ZoomPreferences::convertPositionsTo(100);
    QCOMPARE(MySettings().value(QLatin1String(PreferenceKeys::kX)).toInt(), 600);
    QCOMPARE(MySettings().value(QStringLiteral("FX/ORBZ/y")).toInt(), 45);
}

void TestZoomSteps::noticeOncePerKey()
{
    // The key joins step and screen size, so another step on the same screen counts as not yet
    // told.
    QVERIFY(!ZoomPreferences::noticeGiven(QStringLiteral("200@1280x720")));
    ZoomPreferences::setNoticeGiven(QStringLiteral("200@1280x720"));
    QVERIFY(ZoomPreferences::noticeGiven(QStringLiteral("200@1280x720")));
    QVERIFY(!ZoomPreferences::noticeGiven(QStringLiteral("175@1280x720")));
}

void TestZoomSteps::handOverRoundTrip_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("reverb");
    QTest::newRow("mixer, nothing open") << 0 << -1 << false;
    QTest::newRow("setup, ANLG 3 and the reverb") << 2 << 2 << true;
    // 27 is the highest channel accepted; 28 is among the bad values below.
    QTest::newRow("about, last input") << 3 << 27 << false;
}

void TestZoomSteps::handOverRoundTrip()
{
    QFETCH(int, view);
    QFETCH(int, effect);
    QFETCH(bool, reverb);
    ZoomHandOver handOver;
    handOver.viewType = view;
    handOver.effectChannel = effect;
    handOver.reverbOpen = reverb;
    QCOMPARE(ZoomHandOver::decode(handOver.encode()), handOver);
}

void TestZoomSteps::handOverIgnoresBadText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    // The explicit QByteArray matters: Qt Test turns a bare literal into a QString, which does not
    // match the column.
    QTest::newRow("garbage") << QByteArray(";;==;x");
    QTest::newRow("out of range") << QByteArray("view=4;effect=28;reverb=2");
    // The effect is -2 because -1 is valid and means that none is open.
    QTest::newRow("negative") << QByteArray("view=-1;effect=-2");
    QTest::newRow("not numbers") << QByteArray("view=two;effect=;reverb=yes");
}

void TestZoomSteps::handOverIgnoresBadText()
{
    QFETCH(QByteArray, text);
    // Each field given in the rows is bad, so the result must equal a default object.
    QCOMPARE(ZoomHandOver::decode(text), ZoomHandOver());
}

void TestZoomSteps::handOverIsTakenOnce()
{
    ZoomHandOver taken;
    QVERIFY(!ZoomHandOver::takeFromEnvironment(&taken));
    ZoomHandOver handOver;
    handOver.viewType = 1;
    handOver.effectChannel = 5;
    handOver.putInEnvironment();
    QVERIFY(ZoomHandOver::takeFromEnvironment(&taken));
    QCOMPARE(taken, handOver);
    // Left in place, the variable would make a later window restore the view again.
    QVERIFY(!qEnvironmentVariableIsSet(ZoomHandOver::kEnvironment));
}

// Runs on a QCoreApplication, so no display is needed; a test that makes a widget would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(TestZoomSteps)
#include "tst_zoomsteps.moc"

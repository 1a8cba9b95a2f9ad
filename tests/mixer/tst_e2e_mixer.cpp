// End to end on an X display: the real editor against the real virtual
// device. A click on a strip's mute button switches the channel off on the
// device; a change made on the device moves the fader on screen; a test signal
// lights the ANLG 1 meter (counted through the driver library over the socket,
// and on screen); the phantom power switch of inputs 3/4 lights exactly their
// two indicators. Screenshots of the mixer view in layouts 0, 3 and 4 are kept
// beside the test.

#include "controls/FaderMapping.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "mixer/MeterController.h"

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QtTest>

using namespace EndToEnd;

namespace {

// The mixer row's origin in the window: layout margins 2, tool area 27.
const QPoint kMixerOrigin(2, 29);
constexpr int kStripWidth = 51;
constexpr int kUnitTop = 17; // pair units start below the name bar

// Whether the opaque pixels of `picture` appear unchanged at `topLeft` of the
// screen shot.
int matchingPixels(const QImage &screen, const QImage &picture, QPoint topLeft, int *opaque)
{
    int matches = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 255)
                continue;
            ++count;
            const QPoint at = topLeft + QPoint(x, y);
            if (screen.rect().contains(at) && (screen.pixel(at) & 0xffffff) == (p & 0xffffff))
                ++matches;
        }
    }
    if (opaque)
        *opaque = count;
    return matches;
}

bool showsPicture(const QImage &screen, const QImage &picture, QPoint topLeft)
{
    int opaque = 0;
    const int matches = matchingPixels(screen, picture, topLeft, &opaque);
    return opaque > 0 && matches == opaque;
}

} // namespace

class TestEndToEndMixer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void muteClickSwitchesTheChannelOff();
    void deviceChangeMovesTheFader();
    void testSignalLightsTheMeter();
    void phantomPowerLightsItsPair();
    void mixerViewInThreeLayouts();
    void meterViewShowsEveryInput();

private:
    QImage screenshot(const QString &name = QString());
    // A point of the mixer row in the window's coordinates (screenshots hold
    // the window only).
    QPoint inWindow(QPoint mixerPoint) const { return kMixerOrigin + mixerPoint; }
    void click(QPoint mixerPoint);
    // The top row (strip coordinates) of slot 0's fader knob on screen, or -1.
    int faderKnobTop(const QImage &screen) const;
    // The number of lit LEDs of the meter of strip slot `slot` on screen.
    int litLeds(const QImage &screen, int slot) const;

    EditorSession m_session;
    QRect m_window;
    QString m_windowId;
    QImage m_knob;
    QImage m_lit;
    QImage m_phantomLight;
};

void TestEndToEndMixer::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_knob =
        QImage(QStringLiteral(":/images/kx_fdr_silver.png")).convertToFormat(QImage::Format_ARGB32);
    m_lit = QImage(QStringLiteral(":/images/kx_460_meter_led_s_on.png"))
                .convertToFormat(QImage::Format_ARGB32);
    m_phantomLight =
        QImage(QStringLiteral(":/images/kx_led_48v_on.png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!m_knob.isNull() && !m_lit.isNull() && !m_phantomLight.isNull());

    m_session.start();
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow().rect).isEmpty(), 15000);
    m_windowId = mainWindow().id;
    QCOMPARE(m_window.size(), QSize(995, 568));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    // This test's own driver client must not start a daemon either.
    qputenv("KX460_VDEV_AUTOSTART", "0");
}

void TestEndToEndMixer::cleanupTestCase()
{
    m_session.stopAll();
}

QImage TestEndToEndMixer::screenshot(const QString &name)
{
    // The editor's window as the X server holds it (this test is a client of
    // the same display).
    const QImage window = QGuiApplication::primaryScreen()
                              ->grabWindow(WId(m_windowId.toULongLong()))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (!name.isEmpty())
        window.save(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"));
    return window;
}

void TestEndToEndMixer::click(QPoint mixerPoint)
{
    clickAt(m_window.topLeft() + inWindow(mixerPoint));
}

int TestEndToEndMixer::faderKnobTop(const QImage &screen) const
{
    // Slot 0's fader runs from (32, 300) to (47, 462) of its strip.
    for (int top = 300; top <= 462 - m_knob.height() + 1; ++top) {
        if (showsPicture(screen, m_knob, inWindow(QPoint(32, kUnitTop + top))))
            return top;
    }
    return -1;
}

int TestEndToEndMixer::litLeds(const QImage &screen, int slot) const
{
    // A strip's meter sits at (10, 21) of it; LED n is on row 76 - (2n - 1).
    const QPoint meter = inWindow(QPoint(kStripWidth * slot + 10, kUnitTop + 21));
    int lit = 0;
    for (int n = 1; n <= 36; ++n) {
        const int row = m_lit.height() - (2 * n - 1);
        bool same = true;
        for (int x = 0; x < m_lit.width(); ++x)
            same = same
                && (screen.pixel(meter + QPoint(x, row)) & 0xffffff)
                    == (m_lit.pixel(x, row) & 0xffffff);
        lit += same ? 1 : 0;
    }
    return lit;
}

void TestEndToEndMixer::muteClickSwitchesTheChannelOff()
{
    QCOMPARE(vdevctl({"get", "11", "0"}), QStringLiteral("1"));
    // ANLG 1's mute button at (4, 311) of its strip.
    click(QPoint(4 + 10, kUnitTop + 311 + 8));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "11", "0"}), QStringLiteral("0"), 10000);
    QCOMPARE(vdevctl({"get", "11", "1"}), QStringLiteral("1"));
    QCOMPARE(vdevctl({"get", "12", "0"}), QStringLiteral("1")); // MIX 2 untouched
    click(QPoint(4 + 10, kUnitTop + 311 + 8));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "11", "0"}), QStringLiteral("1"), 10000);
}

void TestEndToEndMixer::deviceChangeMovesTheFader()
{
    const auto expectedTop = [this](int value) {
        const int travel = 163 - m_knob.height();
        return 300
            + FaderMapping::positionOfValue(FaderMapping::flip(value, 0, 127, true), 0, 127,
                                            travel);
    };
    for (int value : {60, 103, 0, 127}) {
        QVERIFY(!vdevctl({"set", "16", "0", QString::number(value)}).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(faderKnobTop(screenshot()), expectedTop(value), 10000);
    }
    QVERIFY(!vdevctl({"set", "16", "0", "103"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(faderKnobTop(screenshot()), expectedTop(103), 10000);
}

void TestEndToEndMixer::testSignalLightsTheMeter()
{
    QVERIFY(!vdevctl({"signal", "0", "sine", "-12"}).isNull());

    // Over the real socket, through the driver library: the level word of a
    // -12 dBFS sine is 6963, 24 LEDs of a small meter.
    {
        SetupData client(SetupData::installedDriverFactory());
        QVERIFY(client.memoryApi() && client.deviceApi());
        // Initialize() only starts the link.
        QTRY_VERIFY(client.memoryApi()->QueryState() != 0);
        QVERIFY(client.memoryApi()->Attach() >= 0);
        MeterController meter(nullptr, QPoint(0, 0),
                              QStringLiteral(":/images/kx_460_meter_led_s_on.png"), QString(), 1);
        meter.attach(0, client.deviceApi());
        MeterController silent(nullptr, QPoint(0, 0),
                               QStringLiteral(":/images/kx_460_meter_led_s_on.png"), QString(), 1);
        silent.attach(1, client.deviceApi());
        QCOMPARE(client.deviceApi()->Begin(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(meter.levelCount(), 24, 10000);
        QCOMPARE(meter.levelWord() & 0xffffu, 6963u);
        QCOMPARE(silent.levelCount(), 0);
        client.deviceApi()->End();
        meter.detach();
        silent.detach();
    }

    // On screen: ANLG 1's meter shows 24 lit LEDs, its neighbour none.
    QTRY_COMPARE_WITH_TIMEOUT(litLeds(screenshot(), 0), 24, 10000);
    QCOMPARE(litLeds(screenshot(), 1), 0);
    screenshot(QStringLiteral("mixer-anlg1-signal"));
    QVERIFY(!vdevctl({"signal", "0", "off"}).isNull());
    // The level bar goes at once; the peak marker (one LED) falls later.
    QTRY_VERIFY_WITH_TIMEOUT(litLeds(screenshot(), 0) <= 1, 10000);
}

void TestEndToEndMixer::phantomPowerLightsItsPair()
{
    // The indicator of slot s: (8, 372) of the strip, its light at (3, 10).
    const auto lights = [this](const QImage &screen) {
        QList<int> lit;
        for (int slot = 0; slot < 8; ++slot) {
            const QPoint light(kStripWidth * slot + 8 + 3, kUnitTop + 372 + 10);
            if (showsPicture(screen, m_phantomLight, inWindow(light)))
                lit.append(slot);
        }
        return lit;
    };
    QCOMPARE(lights(screenshot()), QList<int>{});
    QVERIFY(!vdevctl({"phantom", "1", "on"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(lights(screenshot()), (QList<int>{2, 3}), 10000);
    screenshot(QStringLiteral("mixer-phantom-3-4"));
    QVERIFY(!vdevctl({"phantom", "1", "off"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(lights(screenshot()), QList<int>{}, 10000);
}

void TestEndToEndMixer::mixerViewInThreeLayouts()
{
    // Layout 0 with a little life in it: signals on a few inputs, one pair
    // linked, one channel muted.
    vdevctl({"signal", "2", "sine", "-3"});
    vdevctl({"signal", "3", "sine", "-20"});
    vdevctl({"signal", "8", "noise", "-10"});
    vdevctl({"set", "0", "4", "1"});
    vdevctl({"set", "11", "6", "0"});
    vdevctl({"phantom", "0", "on"});
    QTRY_VERIFY_WITH_TIMEOUT(litLeds(screenshot(), 2) > 0 && litLeds(screenshot(), 8) > 0, 10000);
    screenshot(QStringLiteral("mixer-layout-0"));

    // Both ports S/PDIF at 44.1 kHz: layout 3, twelve strips, a narrower window.
    QVERIFY(!vdevctl({"set", "77", "0", "3"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT((m_window = mainWindow().rect).size(), QSize(791, 568), 10000);
    screenshot(QStringLiteral("mixer-layout-3"));

    // Both ports ADAT at 96 kHz: layout 4, sixteen strips, no scroll bar: the
    // plain panel closes the window under the strips (no black band).
    QVERIFY(!vdevctl({"set", "77", "0", "0"}).isNull());
    QVERIFY(!vdevctl({"rate", "96000"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT((m_window = mainWindow().rect).size(), QSize(995, 568), 10000);
    // The scroll bar area starts 2 pixels right of the window's edge.
    const QPoint scrollBar(300, 29 + 514 + 12);
    const QColor plain(QImage(QStringLiteral(":/images/kx_460_back_scroll_none.png"))
                           .pixel(scrollBar.x() - 2, 12));
    QVERIFY(plain != QColor(Qt::black));
    QTRY_COMPARE_WITH_TIMEOUT(QColor(screenshot().pixel(scrollBar)), plain, 10000);
    screenshot(QStringLiteral("mixer-layout-4"));

    QVERIFY(!vdevctl({"rate", "48000"}).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(QColor(screenshot().pixel(scrollBar)) != plain, 10000);
}

void TestEndToEndMixer::meterViewShowsEveryInput()
{
    // Back in layout 0 with the signals of the previous case: ANLG 3 (sine
    // -3 dBFS), ANLG 4 (-20 dBFS) and ADAT A1 (noise). The view tabs sit in
    // the tool area; the meter view is 417 pixels high.
    const QImage large = QImage(QStringLiteral(":/images/kx_460_meter_led_l_on.png"))
                             .convertToFormat(QImage::Format_ARGB32);
    const auto litLarge = [&large](const QImage &screen, int slot) {
        // Overview meter n at (25 + 33 n, 25) of the meter area, which starts
        // at the views' origin.
        const QPoint meter = kMixerOrigin + QPoint(25 + 33 * slot, 25);
        int lit = 0;
        for (int n = 1; n <= 52; ++n) {
            const int row = large.height() - (2 * n - 1);
            bool same = true;
            for (int x = 0; x < large.width(); ++x)
                same = same
                    && (screen.pixel(meter + QPoint(x, row)) & 0xffffff)
                        == (large.pixel(x, row) & 0xffffff);
            lit += same ? 1 : 0;
        }
        return lit;
    };
    clickAt(m_window.topLeft() + QPoint(422, 19)); // the meter view's tab
    QTRY_COMPARE_WITH_TIMEOUT((m_window = mainWindow().rect).size(), QSize(995, 417), 10000);
    // -20 dBFS is word 6144: 22 LEDs of a large meter; ANLG 2 never had a
    // signal.
    QTRY_COMPARE_WITH_TIMEOUT(litLarge(screenshot(), 3), 22, 10000);
    QVERIFY(litLarge(screenshot(), 2) > 40);
    QVERIFY(litLarge(screenshot(), 8) > 0);
    QCOMPARE(litLarge(screenshot(), 1), 0);
    screenshot(QStringLiteral("meter-view-layout-0"));

    clickAt(m_window.topLeft() + QPoint(388, 19)); // the mixer view's tab
    QTRY_COMPARE_WITH_TIMEOUT((m_window = mainWindow().rect).size(), QSize(995, 568), 10000);
}

QTEST_MAIN(TestEndToEndMixer)
#include "tst_e2e_mixer.moc"

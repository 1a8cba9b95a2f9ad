// End to end on an X display: the real editor against the real virtual
// device. Ctrl+2 selects MIX 2 (ids 70 and 71 on the device); dragging the
// MIX 1 tab onto MIX 2 and answering Yes copies mix 1 into mix 2 (read back
// with "kx460-vdevctl dump"), inputs the layout hides excepted; Alt+M/L/S/A
// switch the views and the window takes each view's size; under the mask the
// view shortcuts do nothing and the close button still ends the editor.
// Screenshots of the states go beside the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace EndToEnd;

namespace {

int deviceValue(int id, int channel)
{
    return vdevctl({QStringLiteral("get"), QString::number(id), QString::number(channel)})
        .section(' ', 0, 0)
        .toInt();
}

} // namespace

class TstEndToEndSections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mixSelectionAndCopy();
    void viewSwitchingAndSizes();
    void maskSilencesViewKeysButNotClose();

private:
    QSize windowSize() { return geometryOf(m_window.id).size(); }
    void key(const QString &keys);
    QImage screenshot(const QString &name);
    QPoint tabCentre(int tab) const;
    void pointer(const QPoint &local);

    EditorSession m_session;
    ScreenWindow m_window;
};

void TstEndToEndSections::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.start({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!titledWindows().isEmpty(), 15000);
    m_window = titledWindows().first();
    // Granted by the arbitration and re-initialised: no mask.
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    xdotool({"windowactivate", "--sync", m_window.id});
}

void TstEndToEndSections::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndSections::key(const QString &keys)
{
    xdotool({"windowactivate", "--sync", m_window.id});
    xdotool({"key", keys});
}

QImage TstEndToEndSections::screenshot(const QString &name)
{
    const QRect rect = geometryOf(m_window.id);
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"), rect)
        .copy(rect);
}

// The mix tabs sit in the DAW/master block at the window's right edge: the
// block is 175 wide with a 2-pixel margin, the tabs 124 pixels into it, 29 +
// 17 from the top, one every 36 pixels.
QPoint TstEndToEndSections::tabCentre(int tab) const
{
    const int blockLeft = geometryOf(m_window.id).width() - 2 - 175;
    return QPoint(blockLeft + 124 + 24, 29 + 17 + 36 * tab + 17);
}

void TstEndToEndSections::pointer(const QPoint &local)
{
    movePointer(geometryOf(m_window.id).topLeft() + local);
}

void TstEndToEndSections::mixSelectionAndCopy()
{
    QCOMPARE(windowSize(), QSize(995, 568));

    // Mix 1's faders: two inputs, the DAW and the master.
    const QList<QPair<int, int>> inputFaders = {{0, 40}, {5, 90}, {18, 20}};
    for (const auto &[channel, value] : inputFaders)
        QVERIFY(!vdevctl({"set", "16", QString::number(channel), QString::number(value)}).isNull());
    QVERIFY(!vdevctl({"set", "33", "0", "70"}).isNull());
    QVERIFY(!vdevctl({"set", "48", "0", "60"}).isNull());
    QVERIFY(!vdevctl({"set", "11", "3", "0"}).isNull());
    const auto before = dump();
    QVERIFY(before.value({17, 0}) != 40);

    // Hold MIX 1: the red frame joins the mixer to it.
    pointer(tabCentre(0));
    xdotool({"mousedown", "1"});
    pointer(tabCentre(0) + QPoint(3, 3));
    QTest::qWait(300);
    screenshot(QStringLiteral("mix-1-tab-held"));
    // Drag it onto MIX 2 and release: the question comes up.
    for (int step = 1; step <= 4; ++step)
        pointer(tabCentre(0) + (tabCentre(1) - tabCentre(0)) * step / 4);
    xdotool({"mouseup", "1"});
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 2, 5000);
    QTest::qWait(300);
    screenshot(QStringLiteral("copy-question"));
    const ScreenWindow box = titledWindows().last();
    xdotool({"windowactivate", "--sync", box.id});
    xdotool({"key", "Return"}); // Yes is the default
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 1, 5000);

    DeviceDump after;
    QTRY_VERIFY_WITH_TIMEOUT((after = dump()).value({17, 5}) == 90, 5000);
    for (const auto &[channel, value] : inputFaders)
        QCOMPARE(after.value({17, channel}), value);
    QCOMPARE(after.value({34, 0}), 70);
    QCOMPARE(after.value({49, 0}), 60);
    QCOMPARE(after.value({12, 3}), 0);
    // Mix 1 itself and the selection stay as they were.
    QCOMPARE(after.value({16, 5}), 90);
    QCOMPARE(after.value({71, 0}), 0);

    // Ctrl+2 selects MIX 2 on the device.
    key(QStringLiteral("ctrl+2"));
    QTRY_COMPARE_WITH_TIMEOUT(deviceValue(71, 0), 1, 5000);
    QCOMPARE(deviceValue(70, 0), 1);
    QTest::qWait(500); // let the strips repaint with mix 2's values
    const QImage mixer = screenshot(QStringLiteral("mixer-view-mix-2"));
    QVERIFY(!mixer.isNull());
}

void TstEndToEndSections::viewSwitchingAndSizes()
{
    // Both ports on S/PDIF: 12 strips, so the mixer and meter views are
    // narrower than the setup and about views.
    QVERIFY(!vdevctl({"set", "77", "0", "3"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(windowSize(), QSize(791, 568), 5000);

    const struct {
        const char *keys;
        QSize size;
    } steps[] = {
        {"alt+l", {791, 417}}, {"alt+s", {995, 568}}, {"alt+a", {995, 568}},
        {"alt+l", {791, 417}}, {"alt+m", {791, 568}},
    };
    for (const auto &step : steps) {
        key(QLatin1String(step.keys));
        QTRY_COMPARE_WITH_TIMEOUT(windowSize(), step.size, 5000);
    }
    // Back to all 24 inputs for what follows.
    QVERIFY(!vdevctl({"set", "77", "0", "0"}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(windowSize(), QSize(995, 568), 5000);
    key(QStringLiteral("alt+l"));
    QTRY_COMPARE_WITH_TIMEOUT(windowSize(), QSize(995, 417), 5000);
    QTest::qWait(300);
    screenshot(QStringLiteral("meter-view-mix-2"));
    key(QStringLiteral("alt+m"));
    QTRY_COMPARE_WITH_TIMEOUT(windowSize(), QSize(995, 568), 5000);
}

void TstEndToEndSections::maskSilencesViewKeysButNotClose()
{
    QVERIFY(!vdevctl({QStringLiteral("unplug")}).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(!m_session.ready(), 5000);
    key(QStringLiteral("alt+l"));
    key(QStringLiteral("alt+s"));
    QTest::qWait(500); // nothing is expected to happen: give it the chance
    QCOMPARE(windowSize(), QSize(995, 568));
    screenshot(QStringLiteral("masked"));

    // The close button (6, 3) of the tool area, 2 pixels into the window.
    pointer(QPoint(2 + 6 + 10, 2 + 3 + 10));
    xdotool({"click", "1"});
    QVERIFY(m_session.editor().waitForFinished(10000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.editor().exitCode(), 0);
}

QTEST_GUILESS_MAIN(TstEndToEndSections)
#include "tst_e2e_sections.moc"

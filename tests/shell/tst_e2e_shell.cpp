// End to end on an X display: the real editor against the real virtual
// device. The window appears at the mixer view's size; pulling the device out
// covers the views with "No device found." while the tool area still takes the
// mouse; plugging it back removes the mask and re-initialises the device in
// the required order. Each state is saved as a screenshot beside the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#include <cstdlib>

using namespace EndToEnd;

namespace {

const QColor kNoDeviceGrey(17, 17, 17);

} // namespace

class TestEndToEndShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deviceComesAndGoes();

private:
    QImage screenshot(const QString &name);
    // The window's pixel at a point of its own.
    QColor pixel(const QImage &screen, const QPoint &local) const
    {
        return screen.pixelColor(m_window.rect.topLeft() + local);
    }
    void drag(const QPoint &from, const QPoint &by);

    EditorSession m_session;
    ScreenWindow m_window;
};

void TestEndToEndShell::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.start({QStringLiteral("kx460-peer")},
                    {QStringLiteral("xdotool"), QStringLiteral("import")});
}

void TestEndToEndShell::cleanupTestCase()
{
    m_session.stopAll();
}

QImage TestEndToEndShell::screenshot(const QString &name)
{
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"),
                      m_window.rect);
}

void TestEndToEndShell::drag(const QPoint &from, const QPoint &by)
{
    const QPoint start = m_window.rect.topLeft() + from;
    movePointer(start);
    xdotool({"mousedown", "1"});
    // Several steps, as a hand would move, and the release on its own.
    for (int step = 1; step <= 4; ++step)
        movePointer(start + by * step / 4);
    xdotool({"mouseup", "1"});
}

void TestEndToEndShell::deviceComesAndGoes()
{
    // The window, at the mixer view's size with the default layout (24 channels).
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow()).id.isEmpty(), 15000);
    QCOMPARE(m_window.rect.size(), QSize(995, 568));

    // Granted by the arbitration and re-initialised: no mask.
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    const QList<QPoint> viewPoints = {{100, 100}, {400, 200}, {800, 450}, {950, 540}, {300, 500}};
    QImage ready = screenshot(QStringLiteral("1-ready"));
    QVERIFY(!ready.isNull());
    int grey = 0;
    for (const QPoint &p : viewPoints)
        grey += pixel(ready, p) == kNoDeviceGrey ? 1 : 0;
    QVERIFY(grey < viewPoints.size());

    // Pulled out: the opaque mask with its text over the views.
    QVERIFY(!vdevctl({QStringLiteral("unplug")}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=no-device blind=1"),
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(
        pixel(screenshot(QStringLiteral("2-no-device")), {100, 100}) == kNoDeviceGrey, 5000);
    const QImage noDevice = screenshot(QStringLiteral("2-no-device"));
    for (const QPoint &p : viewPoints)
        QCOMPARE(pixel(noDevice, p), kNoDeviceGrey);
    int white = 0;
    for (int y = 280; y < 310; ++y)
        for (int x = 420; x < 580; ++x)
            white += pixel(noDevice, {x, y}).lightness() > 200 ? 1 : 0;
    QVERIFY2(white > 20, "no text in the middle of the mask");
    // The tool area (above y 29) is left free.
    QVERIFY(pixel(noDevice, {300, 14}) != kNoDeviceGrey);

    // The tool area still takes the mouse: dragging it moves the window...
    const QPoint before = m_window.rect.topLeft();
    drag({300, 14}, {40, 30});
    QTRY_COMPARE_WITH_TIMEOUT(mainWindow().rect.topLeft(), before + QPoint(40, 30), 5000);
    m_window = mainWindow();
    // ...while a drag on the masked views reaches no area.
    drag({300, 300}, {40, 30});
    QTest::qWait(300); // nothing is expected to happen: give it the chance
    QCOMPARE(mainWindow().rect.topLeft(), m_window.rect.topLeft());

    // Plugged back in: the mask goes and the device is re-initialised.
    QVERIFY(!vdevctl({QStringLiteral("log"), QStringLiteral("--clear")}).isNull());
    QVERIFY(!vdevctl({QStringLiteral("plug")}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    QStringList log;
    QTRY_VERIFY_WITH_TIMEOUT(
        (log = vdevctl({QStringLiteral("log")}).split('\n', Qt::SkipEmptyParts)).size() >= 6, 5000);
    const QStringList expected = {"command 13 0", "command 11 13", "command 12 0",
                                  "command 9 0",  "set 71 0 0",    "set 70 0 0"};
    QCOMPARE(log.mid(0, 6), expected);
    const QImage replugged = screenshot(QStringLiteral("3-replugged"));
    grey = 0;
    for (const QPoint &p : viewPoints)
        grey += pixel(replugged, p) == kNoDeviceGrey ? 1 : 0;
    QVERIFY(grey < viewPoints.size());

    // A sister program takes the device for longer than the warning's delay:
    // the views are dimmed, then the "in use" box appears; when the device
    // comes back both go. The hold lasts until the test ends it (SIGTERM: the
    // program gives the device back and exits 0), so a busy machine cannot end
    // it before the box has been seen.
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(binary(QStringLiteral("kx460-peer")),
               {QStringLiteral("--hold"), QStringLiteral("600")});
    QVERIFY(peer.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"), 10000);
    // The dimming mask is rgb(64, 64, 64) at alpha 128 over whatever the
    // view shows there.
    const QColor undimmed = pixel(replugged, {100, 100});
    const auto dimmedOver = [](int c) { return (c * 127 + 64 * 128 + 127) / 255; };
    const auto isDimmed = [&](const QColor &seen) {
        return std::abs(seen.red() - dimmedOver(undimmed.red())) <= 3
            && std::abs(seen.green() - dimmedOver(undimmed.green())) <= 3
            && std::abs(seen.blue() - dimmedOver(undimmed.blue())) <= 3;
    };
    QTRY_VERIFY_WITH_TIMEOUT(isDimmed(pixel(screenshot(QStringLiteral("4-taken")), {100, 100})),
                             5000);
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 2, 8000);
    QTest::qWait(500); // let the box finish painting before the picture
    screenshot(QStringLiteral("5-in-use-warning"));
    peer.terminate();
    QVERIFY(peer.waitForFinished(10000));
    QCOMPARE(peer.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 1, 5000);

    // Closed through the window manager: the editor ends normally.
    xdotool({"windowactivate", "--sync", m_window.id});
    xdotool({"key", "--window", m_window.id, "alt+F4"});
    QVERIFY(m_session.editor().waitForFinished(10000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.editor().exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEndShell)
#include "tst_e2e_shell.moc"

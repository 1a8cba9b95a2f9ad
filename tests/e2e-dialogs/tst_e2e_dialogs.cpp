// End to end on an X display: the real editor against the real virtual device
// and a sister program. An open scene store or import dialog closes when a
// sister program takes the device or the device is pulled out, and nothing
// reaches the device while the sister program holds it: the device's command
// log stays empty however the user presses OK. Screenshots of the window with
// the dialog closed go beside the test.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace EndToEnd;

namespace {

constexpr QSize kMainWindowSize(995, 568);
constexpr QSize kStoreDialogSize(247, 472);
constexpr QSize kImportDialogSize(462, 433);
constexpr QPoint kViewPoint(100, 100); // in the mixer view, below the tool area
// The sister program holds the device until giveBack() ends it, so no check
// made meanwhile races the end of the hold on a busy machine.
constexpr int kHoldSeconds = 600;

// The device's command log: one line per command or write of any client.
QStringList deviceLog()
{
    return vdevctl({QStringLiteral("log")}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TstEndToEndDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storeDialogClosesWhileAnotherProgramHoldsTheDevice();
    void importDialogClosesWhileAnotherProgramHoldsTheDevice();
    void storeDialogClosesWhenTheDeviceIsPulledOut();

private:
    void key(const QString &keys) { xdotool({"key", "--clearmodifiers", keys}); }
    // Presses `keys` on the main window until `done` holds.
    bool keyUntil(const QString &keys, const std::function<bool()> &done);
    std::optional<ScreenWindow> editorWindow(const QSize &size)
    {
        return windowSized(m_session.editor().processId(), size);
    }
    // Opens the store dialog with Ctrl+T.
    std::optional<ScreenWindow> openStoreDialog();
    // A sister program takes the device for `seconds`; waits for the dimmed
    // mask. The log is cleared just before.
    void takeDevice(QProcess &peer, int seconds);
    // Ends the sister program's hold; the editor has the device again.
    void giveBack(QProcess &peer);
    // The main window's picture saved as `name`; the whole screen returned.
    QImage screenshot(const QString &name);
    // The same, once the views show the dimming mask of a taken device.
    void screenshotDimmed(const QString &name);

    EditorSession m_session;
    ScreenWindow m_window;
    QTemporaryDir m_files;
    QColor m_undimmed; // a point of the mixer view before any mask
};

void TstEndToEndDialogs::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QVERIFY(m_files.isValid());
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.start({QStringLiteral("kx460-peer")},
                    {QStringLiteral("xdotool"), QStringLiteral("import")});
    if (QTest::currentTestFailed())
        return;
    std::optional<ScreenWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT((window = editorWindow(kMainWindowSize)), 15000);
    m_window = *window;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    m_undimmed =
        screenshot(QStringLiteral("ready")).pixelColor(m_window.rect.topLeft() + kViewPoint);
}

void TstEndToEndDialogs::cleanupTestCase()
{
    m_session.stopAll();
}

bool TstEndToEndDialogs::keyUntil(const QString &keys, const std::function<bool()> &done)
{
    return EndToEnd::keyUntil(m_window.id, keys, done);
}

std::optional<ScreenWindow> TstEndToEndDialogs::openStoreDialog()
{
    std::optional<ScreenWindow> dialog;
    keyUntil(QStringLiteral("ctrl+t"),
             [&] { return (dialog = editorWindow(kStoreDialogSize)).has_value(); });
    return dialog;
}

void TstEndToEndDialogs::takeDevice(QProcess &peer, int seconds)
{
    QVERIFY(!vdevctl({QStringLiteral("log"), QStringLiteral("--clear")}).isNull());
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(binary(QStringLiteral("kx460-peer")),
               {QStringLiteral("--hold"), QString::number(seconds)});
    QVERIFY(peer.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"), 10000);
}

void TstEndToEndDialogs::screenshotDimmed(const QString &name)
{
    // The dimming mask is rgb(64, 64, 64) at alpha 128 over the view.
    const auto dimmedOver = [](int c) { return (c * 127 + 64 * 128 + 127) / 255; };
    const auto isDimmed = [&](const QColor &seen) {
        return std::abs(seen.red() - dimmedOver(m_undimmed.red())) <= 3
            && std::abs(seen.green() - dimmedOver(m_undimmed.green())) <= 3
            && std::abs(seen.blue() - dimmedOver(m_undimmed.blue())) <= 3;
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        isDimmed(screenshot(name).pixelColor(m_window.rect.topLeft() + kViewPoint)), 3000);
}

void TstEndToEndDialogs::giveBack(QProcess &peer)
{
    // SIGTERM ends the hold; the program gives the device back and exits 0.
    peer.terminate();
    QVERIFY(peer.waitForFinished(10000));
    QCOMPARE(peer.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    // The "in use" box of a long hold goes with it.
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(m_session.editor().processId()).size(), 1, 5000);
}

QImage TstEndToEndDialogs::screenshot(const QString &name)
{
    QTest::qWait(300); // let the window repaint for the picture
    m_window.rect = geometryOf(m_window.id);
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"),
                      m_window.rect);
}

void TstEndToEndDialogs::storeDialogClosesWhileAnotherProgramHoldsTheDevice()
{
    const std::optional<ScreenWindow> dialog = openStoreDialog();
    QVERIFY2(dialog, "Ctrl+T opened no store dialog");

    QProcess peer;
    takeDevice(peer, kHoldSeconds);
    QTRY_VERIFY_WITH_TIMEOUT(!editorWindow(kStoreDialogSize), 5000);
    screenshotDimmed(QStringLiteral("store-dialog-closed-while-taken"));
    // OK (Return) on whatever has the focus now, where the dialog was, and
    // Ctrl+T again, all while the sister program still holds the device.
    QCOMPARE(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"));
    xdotool({"windowactivate", "--sync", m_window.id});
    key(QStringLiteral("Return"));
    key(QStringLiteral("ctrl+t"));
    key(QStringLiteral("Return"));
    QTest::qWait(500); // nothing is expected to happen: give it the chance
    QVERIFY(!editorWindow(kStoreDialogSize));
    QCOMPARE(deviceLog(), QStringList());
    QCOMPARE(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"));
    giveBack(peer);
}

void TstEndToEndDialogs::importDialogClosesWhileAnotherProgramHoldsTheDevice()
{
    const QString file = m_files.filePath(QStringLiteral("import.KX460"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KX460File><Header>KX460 File"
                  "</Header><Version>1.1.0</Version><SceneData/></KX460File>");
    }
    // Ctrl+I: the open dialog, the file's path typed into its name field,
    // then the import dialog.
    std::optional<ScreenWindow> fileDialog;
    QVERIFY(keyUntil(QStringLiteral("ctrl+i"), [&] {
        for (const ScreenWindow &w : windowsOf(m_session.editor().processId()))
            if (w.rect.size() != kMainWindowSize)
                fileDialog = w;
        return fileDialog.has_value();
    }));
    xdotool({"windowactivate", "--sync", fileDialog->id});
    QTest::qWait(300); // the dialog sets up its name field before it takes keys
    xdotool({"type", "--delay", "10", file});
    key(QStringLiteral("Return"));
    std::optional<ScreenWindow> dialog;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = editorWindow(kImportDialogSize)), 10000);

    QProcess peer;
    takeDevice(peer, kHoldSeconds);
    QTRY_VERIFY_WITH_TIMEOUT(!editorWindow(kImportDialogSize), 5000);
    screenshotDimmed(QStringLiteral("import-dialog-closed-while-taken"));
    QCOMPARE(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"));
    xdotool({"windowactivate", "--sync", m_window.id});
    key(QStringLiteral("Return"));
    QTest::qWait(500); // nothing is expected to happen: give it the chance
    QCOMPARE(deviceLog(), QStringList());
    QCOMPARE(m_session.lastState(), QStringLiteral("mask=dimmed blind=1"));
    giveBack(peer);
}

void TstEndToEndDialogs::storeDialogClosesWhenTheDeviceIsPulledOut()
{
    const std::optional<ScreenWindow> dialog = openStoreDialog();
    QVERIFY2(dialog, "Ctrl+T opened no store dialog");

    QVERIFY(!vdevctl({QStringLiteral("log"), QStringLiteral("--clear")}).isNull());
    QVERIFY(!vdevctl({QStringLiteral("unplug")}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=no-device blind=1"),
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(!editorWindow(kStoreDialogSize), 5000);
    screenshot(QStringLiteral("store-dialog-closed-no-device"));
    xdotool({"windowactivate", "--sync", m_window.id});
    key(QStringLiteral("Return"));
    QTest::qWait(500);
    QVERIFY(!deviceLog().contains(QStringLiteral("command 1 0")));

    QVERIFY(!vdevctl({QStringLiteral("plug")}).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
}

QTEST_GUILESS_MAIN(TstEndToEndDialogs)
#include "tst_e2e_dialogs.moc"

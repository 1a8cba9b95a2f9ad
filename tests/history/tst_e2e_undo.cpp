// End to end on an X display: the real editor against the real virtual device. A fader drag,
// a solo and a scene recall are three steps: Ctrl+Z three times brings the device back to the
// state before them ("kx460-vdevctl dump"), Ctrl+Shift+Z three times to the state after them.
// Changes made with kx460-vdevctl in between are no steps. The history list under the tool
// area's menu is photographed for the manual.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QtTest>

#include <functional>
#include <optional>

using namespace EndToEnd;

namespace {

constexpr QSize kMainWindowSize(995, 568);
constexpr QSize kStoreDialogSize(247, 472);
const QPoint kMixerOrigin(2, 29); // layout margins 2, tool area 27
constexpr int kUnitTop = 17;      // pair units start below the name bar
// The knob of ANLG 1's fader at value 80 (-11.50 dB).
const QPoint kFaderOfAnlg1(4 + 36, kUnitTop + 364);
const QPoint kSoloButtonOfAnlg2(4 + 10 + 51, kUnitTop + 337 + 8);

} // namespace

class TestEndToEndUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dragSoloRecallUndoneAndRedone();

private:
    void key(const QString &keys) { xdotool({"key", "--clearmodifiers", keys}); }
    // A key on the main window.
    void mainKey(const QString &keys)
    {
        xdotool({"windowactivate", "--sync", m_window.id});
        key(keys);
    }
    QPoint screen(QPoint mixerPoint) const
    {
        return geometryOf(m_window.id).topLeft() + kMixerOrigin + mixerPoint;
    }
    void storeScene3();
    void screenshot(const QString &name, const QRect &rect);
    // Presses `keys` on the main window and waits until the device shows `expected`.
    bool keyUntilState(const QString &keys, const DeviceDump &expected, QStringList *diff);

    EditorSession m_session;
    ScreenWindow m_window;
};

void TestEndToEndUndo::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.start({}, {QStringLiteral("xdotool"), QStringLiteral("import")});
    if (QTest::currentTestFailed())
        return;
    std::optional<ScreenWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT(
        (window = windowSized(m_session.editor().processId(), kMainWindowSize)), 15000);
    m_window = *window;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    xdotool({"windowactivate", "--sync", m_window.id});
}

void TestEndToEndUndo::cleanupTestCase()
{
    m_session.stopAll();
}

void TestEndToEndUndo::screenshot(const QString &name, const QRect &rect)
{
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"), rect);
}

// Scene 3 "Soundcheck" through the store dialog (a store is no step of the history).
void TestEndToEndUndo::storeScene3()
{
    std::optional<ScreenWindow> dialog;
    QVERIFY(EndToEnd::keyUntil(m_window.id, QStringLiteral("ctrl+t"), [&] {
        return (dialog = windowSized(m_session.editor().processId(), kStoreDialogSize)).has_value();
    }));
    xdotool({"windowactivate", "--sync", dialog->id});
    key(QStringLiteral("ctrl+a"));
    xdotool({"type", "--delay", "20", "Soundcheck"});
    key(QStringLiteral("Return"));
    key(QStringLiteral("Down"));
    key(QStringLiteral("Down"));
    key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(!windowSized(m_session.editor().processId(), kStoreDialogSize), 5000);
    xdotool({"windowactivate", "--sync", m_window.id});
}

bool TestEndToEndUndo::keyUntilState(const QString &keys, const DeviceDump &expected,
                                     QStringList *diff)
{
    mainKey(keys);
    return QTest::qWaitFor([&] { return (*diff = differences(expected, dump())).isEmpty(); }, 5000);
}

void TestEndToEndUndo::dragSoloRecallUndoneAndRedone()
{
    // The scene holds other faders than the start state.
    QVERIFY(setOnDevice(16, 5, 90));
    QVERIFY(setOnDevice(48, 0, 60));
    storeScene3();
    // Another program changes the mixer: no step.
    QVERIFY(setOnDevice(16, 5, 20));
    QVERIFY(setOnDevice(48, 0, 100));
    QVERIFY(setOnDevice(16, 0, 80));
    QTest::qWait(300);
    const DeviceDump start = dump();
    QVERIFY(!start.isEmpty());

    // 1. Drag ANLG 1's fader down in many small moves: one step.
    movePointer(screen(kFaderOfAnlg1));
    xdotool({"mousedown", "1"});
    for (int dy = 2; dy <= 60; dy += 2)
        movePointer(screen(kFaderOfAnlg1 + QPoint(0, dy)));
    xdotool({"mouseup", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "16", "0"}) != QStringLiteral("80"), 5000);
    QTest::qWait(200);
    const QString dragged = vdevctl({"get", "16", "0"});

    // 2. Solo ANLG 2 in mix 1: every other present input goes off, one step.
    clickAt(screen(kSoloButtonOfAnlg2));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "7", "1"}), QStringLiteral("1"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "11", "0"}), QStringLiteral("0"), 5000);

    // 3. Recall scene 3 from the scene list.
    xdotool({"windowactivate", "--sync", m_window.id});
    key(QStringLiteral("ctrl+l"));
    QTest::qWait(300); // the list is a popup of its own; let it take the keys
    key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "5"}), QStringLiteral("90"), 5000);
    QTest::qWait(300);
    const DeviceDump end = dump();
    QVERIFY(!differences(start, end).isEmpty());

    // The list of the three steps, under the tool area's menu.
    xdotool({"windowactivate", "--sync", m_window.id});
    key(QStringLiteral("alt+f"));
    QTest::qWait(300);
    key(QStringLiteral("Up"));
    key(QStringLiteral("Return"));
    QTest::qWait(500);
    screenshot(QStringLiteral("history-list"), geometryOf(m_window.id));
    key(QStringLiteral("Escape"));
    QTest::qWait(300);

    // Ctrl+Z three times: the recall, the solo, the drag undone; the start state, value for
    // value.
    QStringList diff;
    mainKey(QStringLiteral("ctrl+z"));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "5"}), QStringLiteral("20"), 5000);
    QCOMPARE(vdevctl({"get", "7", "1"}), QStringLiteral("1"));
    // The mixer is no longer scene 3: the mark beside the scene number says so.
    QTest::qWait(1500);
    const QRect window = geometryOf(m_window.id);
    screenshot(QStringLiteral("scene-changed-mark"), QRect(window.topLeft(), QSize(320, 27)));
    mainKey(QStringLiteral("ctrl+z"));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "7", "1"}), QStringLiteral("0"), 5000);
    QVERIFY2(keyUntilState(QStringLiteral("ctrl+z"), start, &diff),
             qPrintable(diff.join(QStringLiteral(", "))));
    // A fourth has nothing left to undo.
    mainKey(QStringLiteral("ctrl+z"));
    QTest::qWait(500);
    QCOMPARE(differences(start, dump()), QStringList());

    // Ctrl+Shift+Z three times: the end state again.
    mainKey(QStringLiteral("ctrl+shift+z"));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), dragged, 5000);
    mainKey(QStringLiteral("ctrl+shift+z"));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "7", "1"}), QStringLiteral("1"), 5000);
    QVERIFY2(keyUntilState(QStringLiteral("ctrl+shift+z"), end, &diff),
             qPrintable(diff.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestEndToEndUndo)
#include "tst_e2e_undo.moc"

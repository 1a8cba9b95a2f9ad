// End to end on an X display: channel-strip effect units switched on from the
// strips until the device's pool is empty, the shortage message, the insert
// point moving a unit, the smaller pool at 96 kHz; the channel-strip editor
// opened from a strip, a knob turned on its panel, a preset saved and loaded
// back through the file dialogs; the reverb editor following the master's
// reverb type menu.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace EndToEnd;

namespace {

const QPoint kMixerOrigin(2, 29); // layout margins 2, tool area 27
constexpr int kUnitTop = 17;      // pair units start below the name bar
constexpr int kStripWidth = 51;
const QPoint kEffectModule(2, 127); // in the strip
const QPoint kOnButtonCentre = kEffectModule + QPoint(1 + 10, 6 + 10);
const QPoint kEditButtonCentre = kEffectModule + QPoint(23 + 10, 6 + 10);
const QPoint kInsertMenuCentre(24, 112);
const QPoint kLinkButtonCentre(38 + 12, 6); // in the pair unit
// The channel strip panel's GAIN knob (at (10, 52), 58 wide) below the
// 32-pixel tool bar of a 644-pixel window with the 640-pixel panel centred.
const QPoint kGainKnobCentre(2 + 10 + 29, 32 + 52 + 29);
constexpr int kInputGainId = 200;
// The master unit in the DAW and master block (175 wide, 2 from the right).
const QPoint kMasterUnit(55, 17);
const QPoint kMasterEditButtonCentre = kMasterUnit + QPoint(34 + 10, 133 + 10);
const QPoint kReverbMenuCentre = kMasterUnit + QPoint(33, 164);

QPoint stripPoint(int slot, QPoint inStrip)
{
    return QPoint(kStripWidth * slot, kUnitTop) + inStrip;
}

// The patched effect unit of each parameter channel that holds one.
QMap<int, int> patches(const DeviceDump &values)
{
    QMap<int, int> held;
    for (int channel = 0; channel < 28; ++channel) {
        const int post = values.value({6, channel});
        const int pre = values.value({5, channel});
        if (pre != 0 || post != 0)
            held.insert(channel, post != 0 ? post : pre);
    }
    return held;
}

} // namespace

class TestEndToEndEffects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void poolRunsOutWithMessage();
    void monFxMovesTheUnit();
    void editorOpensOnTheStrip();
    void knobOnThePanelWritesTheDevice();
    void presetSavesAndLoadsBack();
    void reverbTypeMenuSwitchesThePanel();
    void linkedPairShowsOneModule();
    void doubleRateHoldsTheSmallerPool();

private:
    void click(QPoint mixerPoint);
    QImage screenshot(const QString &name, const QRect &rect);
    void answerMessageBox(const QString &shot);
    std::optional<ScreenWindow> editorWindow();
    std::optional<ScreenWindow> windowOtherThan(const QList<QRect> &known);
    bool keyUntil(const QString &windowId, const QString &keys, const std::function<bool()> &done);
    void turnGainKnob(int notches);
    QString gainOfEditedUnit();
    QPoint masterBlock(QPoint inBlock) const;

    EditorSession m_session;
    QRect m_window;
    std::optional<ScreenWindow> m_editor;
    QTemporaryDir m_files;
};

void TestEndToEndEffects::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow().rect).isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
    QCOMPARE(vdevctl({"get", "5", "0"}), QStringLiteral("0"));
}

void TestEndToEndEffects::cleanupTestCase()
{
    m_session.stopAll();
}

void TestEndToEndEffects::click(QPoint mixerPoint)
{
    clickAt(m_window.topLeft() + kMixerOrigin + mixerPoint);
}

QImage TestEndToEndEffects::screenshot(const QString &name, const QRect &rect)
{
    return grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name + ".png"), rect);
}

void TestEndToEndEffects::answerMessageBox(const QString &shot)
{
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 2, 5000);
    QTest::qWait(300);
    const ScreenWindow box = titledWindows().last();
    // With the window system's title bar above the box's own area.
    screenshot(shot, box.rect.adjusted(-4, -30, 4, 4));
    xdotool({"windowactivate", "--sync", box.id});
    xdotool({"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(titledWindows().size(), 1, 5000);
}

std::optional<ScreenWindow> TestEndToEndEffects::editorWindow()
{
    for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
        if (w.rect != m_window && w.rect.width() > 400 && w.rect.height() >= 300)
            return w;
    }
    return std::nullopt;
}

void TestEndToEndEffects::poolRunsOutWithMessage()
{
    // 48 kHz: eight units, for ANLG 1 to 8.
    for (int slot = 0; slot < 8; ++slot) {
        click(stripPoint(slot, kOnButtonCentre));
        QTRY_VERIFY_WITH_TIMEOUT(vdevctl({"get", "5", QString::number(slot)}) != "0", 5000);
    }
    QMap<int, int> held = patches(dump());
    QCOMPARE(held.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(QSet<int>(held.begin(), held.end()).size(), 8);

    // The ninth (ADAT A1) finds none: the message, and nothing patched.
    click(stripPoint(8, kOnButtonCentre));
    answerMessageBox(QStringLiteral("fx-resources-message"));
    QCOMPARE(patches(dump()), held);
    screenshot(QStringLiteral("strips-effects-on"),
               QRect(m_window.topLeft() + kMixerOrigin, QSize(9 * kStripWidth + 4, 530)));
}

void TestEndToEndEffects::monFxMovesTheUnit()
{
    const int unit = vdevctl({"get", "5", "1"}).toInt();
    QVERIFY(unit > 0);
    // The insert point menu of ANLG 2: its list opens under the field.
    click(stripPoint(1, kInsertMenuCentre));
    QTest::qWait(300);
    click(stripPoint(1, QPoint(24, 118 + 1 + 16 + 7)));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "6", "1"}), QString::number(unit), 5000);
    QCOMPARE(vdevctl({"get", "5", "1"}), QStringLiteral("0"));
}

void TestEndToEndEffects::editorOpensOnTheStrip()
{
    click(stripPoint(2, kEditButtonCentre));
    std::optional<ScreenWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT((window = editorWindow()).has_value(), 10000);
    QTest::qWait(500);
    const QImage screen =
        screenshot(QStringLiteral("strips-effect-edited"),
                   QRect(m_window.topLeft() + kMixerOrigin, QSize(9 * kStripWidth + 4, 530)));
    QVERIFY(!screen.isNull());
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("effect-window-chstrip.png"),
               window->rect);
    m_editor = window;
}

std::optional<ScreenWindow> TestEndToEndEffects::windowOtherThan(const QList<QRect> &known)
{
    for (const ScreenWindow &w : windowsOf(m_session.editor().processId())) {
        if (!known.contains(w.rect))
            return w;
    }
    return std::nullopt;
}

bool TestEndToEndEffects::keyUntil(const QString &windowId, const QString &keys,
                                   const std::function<bool()> &done)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        xdotool({"windowactivate", "--sync", windowId});
        xdotool({"key", "--clearmodifiers", keys});
        if (QTest::qWaitFor(done, 3000))
            return true;
    }
    return false;
}

void TestEndToEndEffects::turnGainKnob(int notches)
{
    const QPoint knob = m_editor->rect.topLeft() + kGainKnobCentre;
    movePointer(knob);
    for (int i = 0; i < qAbs(notches); ++i)
        xdotool({"click", notches > 0 ? "4" : "5"});
}

QString TestEndToEndEffects::gainOfEditedUnit()
{
    const int unit = vdevctl({"get", "5", "2"}).toInt();
    return vdevctl({"get", QString::number(kInputGainId), QString::number(unit - 1)});
}

void TestEndToEndEffects::knobOnThePanelWritesTheDevice()
{
    QVERIFY(m_editor);
    const QString before = gainOfEditedUnit();
    QCOMPARE(before, QStringLiteral("36")); // 0 dB, a fresh unit
    turnGainKnob(4);
    QTRY_VERIFY_WITH_TIMEOUT(gainOfEditedUnit().toInt() > before.toInt(), 5000);
}

void TestEndToEndEffects::presetSavesAndLoadsBack()
{
    QVERIFY(m_editor);
    QVERIFY(m_files.isValid());
    const QString saved = gainOfEditedUnit();
    const QString base = m_files.filePath(QStringLiteral("Lead Vocal"));
    const QList<QRect> known{m_window, m_editor->rect};
    std::optional<ScreenWindow> dialog;
    const auto dialogOpen = [&] { return (dialog = windowOtherThan(known)).has_value(); };

    QVERIFY(keyUntil(m_editor->id, QStringLiteral("ctrl+s"), dialogOpen));
    xdotool({"windowactivate", "--sync", dialog->id});
    QTest::qWait(300);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "10", base + QStringLiteral(".PLXPRESET")});
    xdotool({"key", "--clearmodifiers", "Return"});
    const QString file = base + QStringLiteral(".plxpreset");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 76, 10000);
    QVERIFY(!QFileInfo::exists(base + QStringLiteral(".PLXPRESET")));
    QTRY_VERIFY_WITH_TIMEOUT(!windowOtherThan(known), 5000);

    turnGainKnob(-6);
    QTRY_VERIFY_WITH_TIMEOUT(gainOfEditedUnit() != saved, 5000);

    QVERIFY(keyUntil(m_editor->id, QStringLiteral("ctrl+o"), dialogOpen));
    xdotool({"windowactivate", "--sync", dialog->id});
    QTest::qWait(300);
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "10", file});
    xdotool({"key", "--clearmodifiers", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(gainOfEditedUnit(), saved, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!windowOtherThan(known), 5000);
    QTest::qWait(300);
    grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("effect-window-preset.png"),
               m_editor->rect);

    // The preset list opened under its field.
    clickAt(m_editor->rect.topLeft() + QPoint(320, 14));
    QTest::qWait(500);
    const QRect listArea(m_editor->rect.topLeft() + QPoint(228, 25), QSize(185, 162));
    const QImage list = grabScreen(
        QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("effect-window-preset-list.png"),
        m_editor->rect.united(listArea));
    xdotool({"key", "--clearmodifiers", "Escape"});
    QVERIFY(!list.isNull());
}

QPoint TestEndToEndEffects::masterBlock(QPoint inBlock) const
{
    return QPoint(m_window.width() - 2 - 175, 29) + inBlock;
}

void TestEndToEndEffects::reverbTypeMenuSwitchesThePanel()
{
    QVERIFY(!vdevctl({"set", "105", "0", "0"}).isNull());
    const QList<QRect> known{m_window, m_editor ? m_editor->rect : QRect()};
    clickAt(m_window.topLeft() + masterBlock(kMasterEditButtonCentre));
    std::optional<ScreenWindow> reverb;
    QTRY_VERIFY_WITH_TIMEOUT((reverb = windowOtherThan(known)).has_value(), 10000);
    QTest::qWait(500);
    const QImage hall =
        grabScreen(
            QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath("effect-window-reverb-hall.png"),
            reverb->rect)
            .copy(reverb->rect);

    // The master's reverb type menu: its list opens under the field.
    clickAt(m_window.topLeft() + masterBlock(kReverbMenuCentre));
    QTest::qWait(300);
    clickAt(m_window.topLeft() + masterBlock(kMasterUnit + QPoint(33, 170 + 1 + 16 + 7)));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "105", "0"}), QStringLiteral("1"), 5000);
    QImage room;
    QTRY_VERIFY_WITH_TIMEOUT((room = grabScreen(QDir(QStringLiteral(KX_SCREENSHOT_DIR))
                                                    .filePath("effect-window-reverb-room.png"),
                                                reverb->rect)
                                         .copy(reverb->rect),
                              !room.isNull() && room != hall),
                             5000);

    // Released, the master button closes the reverb editor.
    clickAt(m_window.topLeft() + masterBlock(kMasterEditButtonCentre));
    QTRY_VERIFY_WITH_TIMEOUT(!windowOtherThan(known), 5000);
}

void TestEndToEndEffects::linkedPairShowsOneModule()
{
    // ANLG 5/6, both with units: linked, the right strip's module goes.
    click(QPoint(2 * kStripWidth * 2, kUnitTop) + kLinkButtonCentre);
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "0", "4"}), QStringLiteral("1"), 5000);
    QTest::qWait(300);
    screenshot(QStringLiteral("strips-effects-linked"),
               QRect(m_window.topLeft() + kMixerOrigin, QSize(9 * kStripWidth + 4, 530)));
    // Each channel of the pair keeps its own unit.
    const QMap<int, int> held = patches(dump());
    QVERIFY(held.contains(4) && held.contains(5));
}

void TestEndToEndEffects::doubleRateHoldsTheSmallerPool()
{
    QVERIFY(!vdevctl({"rate", "96000"}).isNull());
    // The units beyond four are released by the device and the editor follows,
    // telling the user which channels lost their effect.
    QTRY_VERIFY_WITH_TIMEOUT(patches(dump()).size() == 4, 5000);
    answerMessageBox(QStringLiteral("fx-pool-shrunk-96k"));
    for (int unit : patches(dump()))
        QVERIFY(unit >= 1 && unit <= 4);
    const QMap<int, int> held = patches(dump());

    // A strip whose channel lost its unit cannot get one now.
    const int freed = [&] {
        for (int slot = 0; slot < 8; ++slot) {
            if (!held.contains(slot))
                return slot;
        }
        return -1;
    }();
    QVERIFY(freed >= 0);
    QTest::qWait(500);
    click(stripPoint(freed, kOnButtonCentre));
    answerMessageBox(QStringLiteral("fx-resources-message-96k"));
    QCOMPARE(patches(dump()), held);
    QVERIFY(!vdevctl({"rate", "48000"}).isNull());
}

QTEST_MAIN(TestEndToEndEffects)
#include "tst_e2e_effects.moc"

// The editor's side of the undo history on the offscreen platform: the keys (and a line
// editor keeping them for its text), a press-to-release gesture as one step, the refusal
// while locked, and the Undo/Redo/History entries of a menu.

#include "BoxAnswers.h"
#include "InProcessDevice.h"

#include "app/MyMessageBox.h"
#include "device/SetupData.h"
#include "history/EditHistory.h"
#include "history/HistoryController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// The input fader of mix 0, called "Mix 1" in the menu texts.
const quint16 kFader = MixerParamMap::perMixId(ParamId::kInputFaderBase, 0);

} // namespace

// Keys, mouse events and menu actions go to real widgets, and the effect is read from the device
// and the history. Unlike the tests of the history alone, these set no clock, so none of them
// relies on a time gap to separate steps.
class TestHistoryController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysUndoAndRedo();
    void lineEditorKeepsItsKeys();
    void pressToReleaseIsOneStep();
    void lockedUndoSaysWhy();
    void menuEntriesNameTheSteps();

private:
    // Runs the event loop once after the write, so outside a gesture the step exists when this
    // returns.
    void write(quint16 channel, int value)
    {
        m_setup->memoryApi()->SetParam(kFader, channel, value, 0, 0, 1);
        QCoreApplication::processEvents();
    }
    EditHistory *history() const { return m_setup->history(); }

    std::unique_ptr<InProcessDevice> m_device;
    std::unique_ptr<SetupData> m_setup;
    std::unique_ptr<QWidget> m_window;
    // This and m_editor belong to the window through its layout and go with it in cleanup();
    // init() assigns new ones.
    QWidget *m_surface = nullptr;
    QLineEdit *m_editor = nullptr;
    HistoryController *m_controller = nullptr;
};

void TestHistoryController::init()
{
    m_device = std::make_unique<InProcessDevice>();
    m_setup = std::make_unique<SetupData>(m_device->factory());
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_surface = new QWidget;
    m_surface->setFocusPolicy(Qt::StrongFocus);
    m_surface->setMinimumSize(200, 100);
    m_editor = new QLineEdit;
    layout->addWidget(m_surface);
    layout->addWidget(m_editor);
    m_controller = new HistoryController(m_window.get(), m_setup.get());
    m_window->show();
    m_window->activateWindow();
    // Focus and key handling need an active window, so the test waits for it before it sets the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_surface->setFocus();
}

void TestHistoryController::cleanup()
{
    // Removes the answer function first, as the one from lockedUndoSaysWhy holds a reference to a
    // local list that no longer exists. The window then goes before the setup that its controller
    // was given.
    BoxAnswers::set({});
    m_window.reset();
    m_setup.reset();
    m_device.reset();
}

void TestHistoryController::keysUndoAndRedo()
{
    QCOMPARE(HistoryController::of(m_surface), m_controller);
    const int start = m_device->get(kFader, 0);
    write(0, 30);
    QTest::keyClick(m_surface, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_device->get(kFader, 0), start);
    QTest::keyClick(m_surface, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_device->get(kFader, 0), 30);
    // Undoes once more so that Ctrl+Y has a step to redo; Ctrl+Shift+Z was the first way to redo.
    QTest::keyClick(m_surface, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_surface, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(m_device->get(kFader, 0), 30);
}

void TestHistoryController::lineEditorKeepsItsKeys()
{
    // Leaves a step in the history, so a Ctrl+Z that went past the line editor would show as a
    // moved fader.
    write(0, 30);
    m_editor->setFocus();
    QTest::keyClicks(m_editor, QStringLiteral("Vox"));
    QTest::keyClick(m_editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->text(), QString());
    QCOMPARE(m_device->get(kFader, 0), 30);
    QCOMPARE(history()->undoCount(), 1);
}

void TestHistoryController::pressToReleaseIsOneStep()
{
    // Switches (which no burst joins) written three times in separate turns of the event
    // loop, and a fader: between a press and its release they are one step.
    const quint16 on = MixerParamMap::perMixId(ParamId::kInputOnBase, 0);
    // The fader's value before the press, which the undo has to bring back together with the
    // switch.
    const int fader = m_device->get(kFader, 3);
    QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(10, 10));
    for (int value : {0, 1, 0}) {
        m_setup->memoryApi()->SetParam(on, 3, value, 0, 0, 1);
        QCoreApplication::processEvents();
    }
    write(3, 77);
    QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(10, 40));
    QCoreApplication::processEvents();
    QCOMPARE(history()->undoCount(), 1);
    // Four writes become two changes, one for the switch and one for the fader. The switch went 1,
    // 0, 1, 0, and the undo returns it to 1.
    QCOMPARE(history()->undoStep(0)->changes.size(), 2);
    QVERIFY(history()->undo());
    QCOMPARE(m_device->get(on, 3), 1);
    QCOMPARE(m_device->get(kFader, 3), fader);

    // The same writes without a press: three steps of the switch.
    for (int value : {0, 1, 0}) {
        m_setup->memoryApi()->SetParam(on, 3, value, 0, 0, 1);
        QCoreApplication::processEvents();
    }
    // The undo left no steps and the switch at 1, so 0, 1, 0 are three real changes and the count
    // starts from zero.
    QCOMPARE(history()->undoCount(), 3);
}

void TestHistoryController::lockedUndoSaysWhy()
{
    write(0, 30);
    m_setup->setBlind(true);
    QStringList told;
    BoxAnswers::set([&told](MyMessageBox &box) {
        told << box.text();
        return QMessageBox::Ok;
    });
    QTest::keyClick(m_surface, Qt::Key_Z, Qt::ControlModifier);
    // Comparing with a list of one entry also proves that the message came up exactly once.
    QCOMPARE(told, QStringList{history()->blockedReason()});
    QVERIFY(!told.first().isEmpty());
    QCOMPARE(m_device->get(kFader, 0), 30);
}

void TestHistoryController::menuEntriesNameTheSteps()
{
    QMenu empty;
    m_controller->addEntries(&empty, true);
    // The second argument adds the History entry: three actions with true, two with false. Undo is
    // present but disabled while there is no step.
    QCOMPARE(empty.actions().size(), 3);
    QVERIFY(!empty.actions().at(0)->isEnabled());
    QCOMPARE(empty.actions().at(2)->text(), HistoryController::historyText());

    write(0, 30);
    QMenu menu;
    m_controller->addEntries(&menu, false);
    QCOMPARE(menu.actions().size(), 2);
    // In a menu text the part after the tab is shown in the shortcut column, so the key is
    // displayed without being bound to the action.
    QCOMPARE(menu.actions().at(0)->text(),
             HistoryController::undoText(history()->undoLabel(0)) + QStringLiteral("\tCtrl+Z"));
    QVERIFY(menu.actions().at(0)->text().startsWith(QStringLiteral("Undo ANLG 1 fader, Mix 1: ")));
    QVERIFY(!menu.actions().at(1)->isEnabled());
    menu.actions().at(0)->trigger();
    QCOMPARE(history()->redoCount(), 1);
}

// Creates a full QApplication, which the widgets, the focus and the menus need.
QTEST_MAIN(TestHistoryController)
#include "tst_historycontroller.moc"

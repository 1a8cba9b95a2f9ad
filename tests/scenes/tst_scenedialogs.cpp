// The scene store and import dialogs on the real scene memory and the
// in-process device: the proposed slot and name, OK that waits for the name
// editor and acts once, the import staging through the lists, the question
// before a changed device state is replaced, cancelling, dragging, posted
// close requests; and the message boxes of the scene files.

#include "BoxAnswers.h"
#include "SceneFixture.h"

#include "app/MyMessageBox.h"
#include "controls/CustomLineEdit.h"
#include "controls/LabelController.h"
#include "controls/ListBox.h"
#include "controls/PushButtonController.h"
#include "scenes/ImportSceneDlg.h"
#include "scenes/SceneFileDialogs.h"
#include "scenes/SceneStoreDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using SB = QMessageBox::StandardButton;

// Sends the event straight to the widget and returns once it is handled, so a test can read the
// new state on the next line. The global position is worked out from where the widget is at that
// moment, which matters for a dialog that moves between two calls.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    // Qt reports no changed button for a move; the held ones travel in `buttons`. A release is the
    // reverse case: the left button is the changed one while `buttons` is already empty.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void clickButton(QWidget *dialog, const char *name)
{
    // The lookup is by object name. A failed QVERIFY leaves this helper only, so the calling test
    // runs on with the failure recorded and its next checks may fail as well.
    auto *button = dialog->findChild<PushButtonController *>(QLatin1String(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// Presses an item of a list box as the user does.
void pressItem(ListBox *list, int index)
{
    // The index counts from 0, so item 2 is scene 3. Item 1 covers y 16 to 30 over a width of 189,
    // which puts the click at (94, 23).
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->item(index).itemRect.center());
}

} // namespace

// Each test function, and each row of a data-driven one, runs between its own init() and
// cleanup(), so scenes, device state and files don't carry over. Tests that create a dialog keep
// it in m_dialog, both to watch it disappear and to have it removed if the test stops early.
class TstSceneDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storeDialogProposesSlotAndName_data();
    void storeDialogProposesSlotAndName();
    void returnWhileTheNameEditorIsOpenDoesNotStore();
    void storeActsOnce();
    void failedStoreStillCompletes();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void draggingByTheTopStrip_data();
    void draggingByTheTopStrip();
    void postedCloseRequestClosesTheDialog();

    void importDialogShowsBothLists();
    void importingTwiceIntoOneSlotKeepsTheLast();
    void cancellingTheImportLeavesTheScenes();
    void okBeforeAnyImportCommitsNothing();
    void importIntoTheCurrentSceneRecallsIt_data();
    void importIntoTheCurrentSceneRecallsIt();
    void fileButtonReloadsTheImportList();
    void fileButtonWhileMaskedClosesTheDialog();
    void arrowKeysMoveBetweenTheLists();

    void fileDialogsUseTheProgramsMessageBoxes();
    void saveDialogOffersTheSuggestedName_data();
    void saveDialogOffersTheSuggestedName();

private:
    SceneMemory *memory() const { return m_f->memory(); }
    // Saves scenes 3 ("File three", fader 60) and 7 ("File seven", fader 80)
    // to `name` and brings the device back to fader 10 with no scenes.
    QString writeImportFile(const QString &name);
    // A shown import dialog over the file of writeImportFile.
    ImportSceneDlg *openImportDialog();

    // Holds the scene memory, the device and the scripted file answers the dialogs work on, so it
    // has to outlive the dialog.
    std::unique_ptr<SceneFixture> m_f;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The dialogs delete themselves when closed. The guarded pointer then turns null, which the
    // tests wait for with QTRY_VERIFY(!m_dialog), and cleanup() can't delete one twice.
    QPointer<QDialog> m_dialog;
};

void TstSceneDialogs::init()
{
    m_f = std::make_unique<SceneFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstSceneDialogs::cleanup()
{
    // The order matters. The box handler may capture local variables of the test that has just
    // ended, so it is dropped first. The dialog was built on the fixture's setup, so it goes
    // before the fixture. Deleting a null m_dialog does nothing, which covers dialogs already
    // gone.
    BoxAnswers::set({});
    delete m_dialog;
    m_f.reset();
    m_dir.reset();
}

// Returns an empty string if saving fails, and callers must check for that. The fader values 60,
// 80 and the final 10 all differ, so a later fader reading tells which scene, if any, was
// recalled.
QString TstSceneDialogs::writeImportFile(const QString &name)
{
    // A scene takes the device state at the moment it is stored, so the fader has to be set before
    // each storeScene().
    m_f->setFader(0, 60);
    memory()->storeScene(3, QStringLiteral("File three"));
    m_f->setFader(0, 80);
    memory()->storeScene(7, QStringLiteral("File seven"));
    const QString path = m_dir->filePath(name);
    // The fixture's user interface answers the file question with this path, so no file dialog
    // opens and the test doesn't block.
    m_f->ui()->saveAnswers = {path};
    if (!memory()->saveSceneFile(nullptr, QString()))
        return {};
    // Clearing comes after the save: the file keeps both scenes, while the memory starts empty for
    // the test.
    memory()->initializeScenes();
    m_f->setFader(0, 10);
    return path;
}

// Returns null if any step fails, so callers check the result first. On success scene 2, "Mine
// two", is stored and current, and the file's scenes 3 and 7 are loaded for import but not yet
// taken over.
ImportSceneDlg *TstSceneDialogs::openImportDialog()
{
    const QString path = writeImportFile(QStringLiteral("import.KX460"));
    if (path.isEmpty())
        return nullptr;
    memory()->storeScene(2, QStringLiteral("Mine two"));
    memory()->setCurrentScene(2);
    m_f->ui()->openAnswers = {path};
    // The file is loaded before the dialog is built, so the import list is filled when it first
    // appears.
    if (!memory()->chooseAndLoadSceneFile(nullptr, true))
        return nullptr;
    auto *dialog = new ImportSceneDlg(m_f->setup());
    // Set before the wait, so that cleanup() also deletes a dialog that never became active.
    m_dialog = dialog;
    dialog->show();
    // An active window is needed, as tests check the focus widget and send keys to it.
    if (!QTest::qWaitForWindowActive(dialog))
        return nullptr;
    return dialog;
}

// A current scene of 0 means none. `stored` lists the slots filled beforehand; `slot` and `name`
// are what the dialog should propose.
void TstSceneDialogs::storeDialogProposesSlotAndName_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");

    QTest::newRow("current scene 3, empty") << 3 << QList<int>{} << 3 << "Scene 3";
    // A stored current scene is offered under its own name, so that storing again keeps it; an
    // empty one gets "Scene" and its number.
    QTest::newRow("current scene 3, stored") << 3 << QList<int>{3} << 3 << "Stored 3";
    // Slots 1, 2 and 4 are taken, so the first gap is 3.
    QTest::newRow("no current scene: first empty slot")
        << 0 << QList<int>{1, 2, 4} << 3 << "Scene 3";
    QList<int> all;
    for (int i = 1; i <= 20; ++i)
        all << i;
    // With all 20 slots filled the proposal falls back to slot 1, but under the generic name and
    // not the "Stored 1" found there.
    QTest::newRow("no current scene, none empty: slot 1") << 0 << all << 1 << "Scene 1";
}

void TstSceneDialogs::storeDialogProposesSlotAndName()
{
    QFETCH(int, current);
    QFETCH(QList<int>, stored);
    QFETCH(int, slot);
    QFETCH(QString, name);

    for (const int i : stored)
        QVERIFY(memory()->storeScene(i, QStringLiteral("Stored %1").arg(i)));
    // Set after the stores, so the row's value holds whatever storing did to the current scene.
    memory()->setCurrentScene(current);

    auto *dialog = new SceneStoreDlg(m_f->setup());
    m_dialog = dialog;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));

    QCOMPARE(dialog->size(), QSize(247, 472));
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(dialog->slotList()->count(), 20);
    // Slots count from 1 and list rows from 0, so slot 3 is row 2.
    QCOMPARE(dialog->slotList()->currentIndex(), slot - 1);
    // The list shows the names as stored; the proposed name appears in the name field and isn't
    // written into the list.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(dialog->slotList()->itemText(i), memory()->sceneName(i + 1));
    // Row 1 starts at y 16 and is 15 high, which leaves one pixel before the next row. The text
    // starts 26 in and ends at 186, 3 short of the row's width of 189.
    QCOMPARE(dialog->slotList()->item(1).itemRect, QRect(0, 16, 189, 15));
    QCOMPARE(dialog->slotList()->item(1).textRect, QRect(26, 17, 160, 13));

    // The name editor is open at once, the proposed name selected.
    QCOMPARE(dialog->nameField()->text(), name);
    QVERIFY(dialog->nameField()->isEditing());
    NS_KXUtilities::CustomLineEdit *editor = dialog->nameField()->editor();
    QCOMPARE(editor->text(), name);
    QCOMPARE(editor->selectedText(), name);
    QCOMPARE(editor->maxLength(), 16);
    QCOMPARE(QApplication::focusWidget(), editor);
}

// Two presses of Return are needed: the first belongs to the name editor and ends the editing, the
// second reaches the slot list and acts as OK.
void TstSceneDialogs::returnWhileTheNameEditorIsOpenDoesNotStore()
{
    memory()->setCurrentScene(5);
    auto *dialog = new SceneStoreDlg(m_f->setup());
    m_dialog = dialog;
    QSignalSpy completed(dialog, &SceneStoreDlg::sceneStoreCompleted);
    QSignalSpy sent(dialog, &SceneStoreDlg::sendStoreSceneCommand);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    NS_KXUtilities::CustomLineEdit *editor = dialog->nameField()->editor();
    QCOMPARE(QApplication::focusWidget(), editor);

    // The proposed name is selected, so the typed text replaces it and isn't appended to "Scene
    // 5".
    QTest::keyClicks(editor, QStringLiteral("Chorus"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(m_dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(memory()->isSceneEmpty(5, false));
    QCOMPARE(completed.count(), 0);
    // The editing has ended and the name is taken.
    QVERIFY(!dialog->nameField()->isEditing());
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Chorus"));
    // Focus has to land on the list when the editor closes, or the next Return would not reach the
    // dialog's OK handling.
    QCOMPARE(QApplication::focusWidget(), dialog->slotList());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(memory()->sceneName(5), QStringLiteral("Chorus"));
    QVERIFY(memory()->isStoredScene(5));
    QCOMPARE(completed.count(), 1);
    QCOMPARE(sent.count(), 1);
    // The dialog is deleted later from the event loop, not inside the key press, so the test has
    // to wait for it.
    QTRY_VERIFY(!m_dialog);
}

void TstSceneDialogs::storeActsOnce()
{
    memory()->setCurrentScene(4);
    auto *dialog = new SceneStoreDlg(m_f->setup());
    m_dialog = dialog;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Taking the focus from the name editor ends the editing; with the editor open OK would only
    // wait for it.
    dialog->slotList()->setFocus();
    // Row 8 is slot 9. Choosing another slot leaves the proposed name alone, so "Scene 4" ends up
    // in slot 9 below.
    pressItem(dialog->slotList(), 8);
    QCOMPARE(dialog->slotList()->currentIndex(), 8);
    QSignalSpy completed(dialog, &SceneStoreDlg::sceneStoreCompleted);
    // Drops what was sent while setting up, so the comparison below sees only what OK sends.
    m_f->device()->clearCommands();

    dialog->slotOkButtonClicked();
    // No event loop runs between the two calls, so the dialog still exists and has to refuse the
    // second one by itself. The single completed signal and the single device command show that it
    // did.
    dialog->slotOkButtonClicked();
    QCOMPARE(completed.count(), 1);
    QVERIFY(dialog->isDone());
    QCOMPARE(memory()->sceneName(9), QStringLiteral("Scene 4"));
    QCOMPARE(memory()->currentScene(), 9);
    QCOMPARE(m_f->device()->commands(), std::vector<int32_t>{kxdriver::kCmdStoreCompleted});
    QTRY_VERIFY(!m_dialog);
}

// With the device gone the store fails, yet the dialog still reports completion and closes. The
// store command signal is what separates the cases: it is sent after a successful store and not
// here.
void TstSceneDialogs::failedStoreStillCompletes()
{
    auto *dialog = new SceneStoreDlg(m_f->setup());
    m_dialog = dialog;
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->slotList()->setFocus();
    QSignalSpy completed(dialog, &SceneStoreDlg::sceneStoreCompleted);
    QSignalSpy sent(dialog, &SceneStoreDlg::sendStoreSceneCommand);

    m_f->device()->unplug();
    clickButton(dialog, "okButton");
    QCOMPARE(completed.count(), 1);
    QCOMPARE(sent.count(), 0);
    // Without a current scene and with nothing stored, slot 1 was the proposed target.
    QVERIFY(memory()->isSceneEmpty(1, false));
    QTRY_VERIFY(!m_dialog);
}

void TstSceneDialogs::cancelStoresNothing_data()
{
    // The first two values are object names that clickButton() looks up; "escape" is a marker the
    // test handles with keys.
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancelButton";
    QTest::newRow("close button") << "closeButton";
    QTest::newRow("Escape") << "escape";
}

void TstSceneDialogs::cancelStoresNothing()
{
    QFETCH(QString, how);
    auto *dialog = new SceneStoreDlg(m_f->setup());
    m_dialog = dialog;
    QSignalSpy completed(dialog, &SceneStoreDlg::sceneStoreCompleted);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    NS_KXUtilities::CustomLineEdit *editor = dialog->nameField()->editor();
    QTest::keyClicks(editor, QStringLiteral("Gone"));

    if (how == QLatin1String("escape")) {
        // Escape in the editor restores the name and ends the editing only.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Scene 1"));
        // This second Escape goes to whichever widget has the focus after the editing and closes
        // the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        // While the editor is open the buttons wait for it.
        dialog->slotCloseButtonClicked();
        QVERIFY(dialog->isVisible());
        // Return takes the typed name and ends the editing, so the button click that follows isn't
        // held back. The name taken must still not be stored.
        QTest::keyClick(editor, Qt::Key_Return);
        // The temporary byte array lives until the end of the whole call, so the pointer stays
        // valid inside clickButton().
        clickButton(dialog, how.toLatin1().constData());
    }
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(completed.count(), 0);
    QVERIFY(memory()->isSceneEmpty(1, false));
}

// The rows pin the height of the strip: in the store dialog y 31 still drags and y 40 doesn't; in
// the import dialog y 10 drags and y 35 doesn't.
void TstSceneDialogs::draggingByTheTopStrip_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");
    QTest::newRow("store, in the strip") << true << QPoint(120, 20) << true;
    QTest::newRow("store, last row of the strip") << true << QPoint(240, 31) << true;
    QTest::newRow("store, below the strip") << true << QPoint(120, 40) << false;
    QTest::newRow("import, in the strip") << false << QPoint(300, 10) << true;
    QTest::newRow("import, below the strip") << false << QPoint(300, 35) << false;
}

void TstSceneDialogs::draggingByTheTopStrip()
{
    QFETCH(bool, store);
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    // The casts give both branches of the conditional one common type.
    QDialog *dialog = store ? static_cast<QDialog *>(new SceneStoreDlg(m_f->setup()))
                            : static_cast<QDialog *>(new ImportSceneDlg(m_f->setup()));
    m_dialog = dialog;
    dialog->move(100, 100);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Read back instead of assuming (100, 100), since the window system may place the window
    // elsewhere.
    const QPoint start = dialog->pos();

    sendMouse(dialog, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(dialog, QEvent::MouseMove, press + QPoint(30, 17), Qt::LeftButton);
    // A press at (120, 20) followed by a move to (150, 37) has to shift the dialog by exactly (30,
    // 17); below the strip it stays put.
    QCOMPARE(dialog->pos(), moves ? start + QPoint(30, 17) : start);
    sendMouse(dialog, QEvent::MouseButtonRelease, press + QPoint(30, 17), Qt::NoButton);
    const QPoint after = dialog->pos();
    // This move still claims a held left button. The dialog must stay where it is, because the
    // release ended the drag.
    sendMouse(dialog, QEvent::MouseMove, press + QPoint(60, 60), Qt::LeftButton);
    QCOMPARE(dialog->pos(), after);
}

void TstSceneDialogs::postedCloseRequestClosesTheDialog()
{
    auto *dialog = new SceneStoreDlg(m_f->setup());
    m_dialog = dialog;
    QSignalSpy completed(dialog, &SceneStoreDlg::sceneStoreCompleted);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The event queue owns a posted event and deletes it, hence the heap allocation. Nothing ends
    // the name editing first, so this request has to close the dialog without waiting as the close
    // button does.
    QCoreApplication::postEvent(dialog, new QCloseEvent);
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(completed.count(), 0);
    QVERIFY(memory()->isSceneEmpty(1, false));
}

void TstSceneDialogs::importDialogShowsBothLists()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->size(), QSize(462, 433));
    // Both lists are 189 wide, with 28 to the left, between them and to the right: 28 + 189 + 28 +
    // 189 + 28 = 462.
    QCOMPARE(dialog->importList()->geometry(), QRect(28, 64, 189, 319));
    QCOMPARE(dialog->sceneList()->geometry(), QRect(245, 64, 189, 319));
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(dialog->importList()->itemText(i), memory()->importSceneName(i + 1));
        QCOMPARE(dialog->sceneList()->itemText(i), memory()->sceneName(i + 1));
    }
    QCOMPARE(dialog->importList()->itemText(2), QStringLiteral("File three"));
    QCOMPARE(dialog->importList()->itemText(0), QStringLiteral("---"));
    QCOMPARE(dialog->sceneList()->itemText(1), QStringLiteral("Mine two"));
    // The import list starts at its first row even though that slot is empty in the file, while
    // the scene list starts at the current scene, 2, which is row 1.
    QCOMPARE(dialog->importList()->currentIndex(), 0);
    QCOMPARE(dialog->sceneList()->currentIndex(), 1);
    // The current scene in green; the others in the list's colours.
    QCOMPARE(dialog->sceneList()->item(1).textColour, QColor(0, 128, 0));
    QCOMPARE(dialog->sceneList()->item(1).highlightedTextColour, QColor(0, 255, 0));
    // An invalid colour stands for no colour of its own, so the row is drawn in the list's
    // colours.
    QVERIFY(!dialog->sceneList()->item(0).textColour.isValid());
    // OK is enabled once the import button has staged a scene.
    QVERIFY(!dialog->okButton()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), dialog->importList());
}

void TstSceneDialogs::importingTwiceIntoOneSlotKeepsTheLast()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    memory()->setCurrentScene(9); // keep the commit from recalling
    pressItem(dialog->importList(), 2);
    pressItem(dialog->sceneList(), 4);
    clickButton(dialog, "importButton");
    QVERIFY(dialog->okButton()->isEnabled());
    // Only the source changes. The scene list still stands on row 4, so the second import replaces
    // the first one staged for slot 5.
    pressItem(dialog->importList(), 6);
    clickButton(dialog, "importButton");

    QCOMPARE(dialog->sceneList()->itemText(4), QStringLiteral("File seven"));
    QVERIFY(memory()->pendingImport(5));
    QCOMPARE(memory()->pendingImport(5)->name, QStringLiteral("File seven"));
    // Staging changes the text in the list and the pending entry; the stored scene stays empty
    // until OK commits.
    QVERIFY(memory()->isSceneEmpty(5, false));

    clickButton(dialog, "okButton");
    QCOMPARE(memory()->sceneName(5), QStringLiteral("File seven"));
    QCOMPARE(memory()->sceneName(2), QStringLiteral("Mine two"));
    QTRY_VERIFY(!m_dialog);
}

void TstSceneDialogs::cancellingTheImportLeavesTheScenes()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    // A copy taken before staging, to compare with the whole scene list after the cancel.
    const SceneList before = m_f->scenes();
    QSignalSpy completed(dialog, &ImportSceneDlg::sceneStoreCompleted);
    pressItem(dialog->importList(), 2);
    pressItem(dialog->sceneList(), 0);
    clickButton(dialog, "importButton");
    // Slot 1 was empty and slot 2 holds "Mine two", so the cancel is checked for a new scene and
    // for a replaced one.
    pressItem(dialog->sceneList(), 1);
    clickButton(dialog, "importButton");
    QVERIFY(memory()->pendingImport(1));

    clickButton(dialog, "cancelButton");
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(completed.count(), 0);
    QCOMPARE(m_f->scenes(), before);
    for (int i = 0; i < SceneEntry::kSlots; ++i) {
        // Cancelling drops the staged choices and also the scenes loaded from the file.
        QVERIFY(!memory()->pendingImport(i));
        QVERIFY(memory()->isSceneEmpty(i, true));
    }
    // With nothing staged a commit reports false and changes nothing.
    QVERIFY(!memory()->commitImport());
    QCOMPARE(m_f->scenes(), before);
}

void TstSceneDialogs::okBeforeAnyImportCommitsNothing()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    const SceneList before = m_f->scenes();
    QSignalSpy completed(dialog, &ImportSceneDlg::sceneStoreCompleted);
    QSignalSpy sent(dialog, &ImportSceneDlg::sendStoreSceneCommand);
    // The OK button is disabled at this point, but Return in the list still takes the OK path. It
    // completes and closes the dialog without a store command.
    QTest::keyClick(dialog->importList(), Qt::Key_Return);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(sent.count(), 0);
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_f->scenes(), before);
}

void TstSceneDialogs::importIntoTheCurrentSceneRecallsIt_data()
{
    QTest::addColumn<bool>("deviceChanged");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("committed");
    // The prepared answer is No, which would stop the import if the question were asked; a commit
    // therefore shows that it was not.
    QTest::newRow("device unchanged: no question") << false << int(SB::No) << true;
    QTest::newRow("device changed, Yes") << true << int(SB::Yes) << true;
    QTest::newRow("device changed, No") << true << int(SB::No) << false;
    QTest::newRow("device changed, box closed") << true << int(SB::Cancel) << false;
}

void TstSceneDialogs::importIntoTheCurrentSceneRecallsIt()
{
    QFETCH(bool, deviceChanged);
    QFETCH(int, answer);
    QFETCH(bool, committed);
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    QStringList questions;
    // The handler captures `answer` by reference, so changing the variable further down changes
    // the reply to the next box.
    BoxAnswers::set([&](MyMessageBox &box) {
        questions << box.text();
        if (box.icon() != QMessageBox::Question
            || box.windowTitle() != QLatin1String("ctrlDesk KX460")
            || box.standardButtons() != (SB::Yes | SB::No)
            || static_cast<QAbstractButton *>(box.defaultButton()) != box.button(SB::Yes))
            questions << QStringLiteral("wrong box");
        return SB(answer);
    });
    QSignalSpy completed(dialog, &ImportSceneDlg::sceneStoreCompleted);
    QSignalSpy sent(dialog, &ImportSceneDlg::sendStoreSceneCommand);
    QSignalSpy recalled(memory(), &SceneMemory::sceneRecall);

    pressItem(dialog->importList(), 6);  // the file's scene 7 (fader 80)
    clickButton(dialog, "importButton"); // into the current scene, 2
    // Preparing the import has moved the fader and may have marked the device as changed. The mark
    // is cleared here so that only the setFader() below decides whether the question appears.
    m_f->memoryApi()->ClearChanged();
    if (deviceChanged)
        QVERIFY(m_f->setFader(0, 11));
    clickButton(dialog, "okButton");

    QCOMPARE(questions,
             deviceChanged ? QStringList{QStringLiteral("Parameter is modified.\nOK?")}
                           : QStringList());
    QCOMPARE(recalled.count(), committed ? 1 : 0);
    QCOMPARE(sent.count(), committed ? 1 : 0);
    QCOMPARE(completed.count(), committed ? 1 : 0);
    QCOMPARE(memory()->sceneName(2),
             committed ? QStringLiteral("File seven") : QStringLiteral("Mine two"));
    if (committed) {
        // The commit also recalls the scene: the device goes to fader 80 from the file's scene 7.
        QCOMPARE(m_f->fader(0), 80);
        QTRY_VERIFY(!m_dialog);
        return;
    }
    // The dialog stays, and OK can be tried again.
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isDone());
    QCOMPARE(m_f->fader(0), 11);
    // The same staged import is still there, so a Yes on the second try commits it without
    // choosing again.
    answer = int(SB::Yes);
    clickButton(dialog, "okButton");
    QCOMPARE(memory()->sceneName(2), QStringLiteral("File seven"));
    QCOMPARE(m_f->fader(0), 80);
}

void TstSceneDialogs::fileButtonReloadsTheImportList()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    memory()->setCurrentScene(9);
    pressItem(dialog->importList(), 2);
    clickButton(dialog, "importButton"); // file's scene 3 into slot 2 (the list's current item)
    // Moves the focus to the scene list; the check further down expects it to stay there when the
    // file button is clicked.
    pressItem(dialog->sceneList(), 1);

    // Another file: a scene 12 only.
    SceneFixture other;
    other.setFader(0, 33);
    QVERIFY(other.memory()->storeScene(12, QStringLiteral("Other twelve")));
    const QString second = m_dir->filePath(QStringLiteral("second.KX460"));
    other.ui()->saveAnswers = {second};
    QVERIFY(other.memory()->saveSceneFile(nullptr, QString()));

    m_f->ui()->openAnswers = {second};
    clickButton(dialog, "fileButton");
    // The first of the two was opened by openImportDialog().
    QCOMPARE(m_f->ui()->openDialogs.size(), 2);
    QCOMPARE(dialog->importList()->itemText(11), QStringLiteral("Other twelve"));
    QCOMPARE(dialog->importList()->itemText(2), QStringLiteral("---"));
    QCOMPARE(QApplication::focusWidget(), dialog->sceneList());
    // The earlier choice is still pending.
    QVERIFY(memory()->pendingImport(2));
    QCOMPARE(memory()->pendingImport(2)->name, QStringLiteral("File three"));

    // A foreign file keeps the list as it is.
    const QString foreign = m_dir->filePath(QStringLiteral("foreign.KX460"));
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Other/>");
    // Closed before loading, so the content is on disk when the program reads it.
    file.close();
    m_f->ui()->openAnswers = {foreign};
    // Ctrl+R in the list does the same as the file button.
    QTest::keyClick(dialog->sceneList(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(m_f->ui()->warnings, QStringList{QStringLiteral("Invalid file.")});
    QCOMPARE(dialog->importList()->itemText(11), QStringLiteral("Other twelve"));
}

void TstSceneDialogs::fileButtonWhileMaskedClosesTheDialog()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    // Set after the dialog is open. The file button then closes the dialog instead of loading
    // another file, and the scenes already loaded for import are dropped.
    m_f->setup()->setBlind(true);
    clickButton(dialog, "fileButton");
    QTRY_VERIFY(!m_dialog);
    for (int i = 0; i < SceneEntry::kSlots; ++i)
        QVERIFY(memory()->isSceneEmpty(i, true));
}

void TstSceneDialogs::arrowKeysMoveBetweenTheLists()
{
    ImportSceneDlg *dialog = openImportDialog();
    QVERIFY(dialog);
    QCOMPARE(QApplication::focusWidget(), dialog->importList());
    QTest::keyClick(dialog->importList(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), dialog->sceneList());
    // There is no wrap-around: Right in the right-hand list leaves the focus there.
    QTest::keyClick(dialog->sceneList(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), dialog->sceneList());
    QTest::keyClick(dialog->sceneList(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), dialog->importList());
}

void TstSceneDialogs::fileDialogsUseTheProgramsMessageBoxes()
{
    // The values are copied out because the box may be gone by the time they are checked.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool yesIsDefault;
    };
    QList<Seen> seen;
    SB answer = SB::Yes;
    BoxAnswers::set([&](MyMessageBox &box) {
        seen.append(
            {box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
             box.defaultButton()
                 && static_cast<QAbstractButton *>(box.defaultButton()) == box.button(SB::Yes)});
        return answer;
    });
    SceneFileDialogs dialogs;
    QVERIFY(dialogs.askYesNo(nullptr, QStringLiteral("Overwrite?")));
    answer = SB::No;
    QVERIFY(!dialogs.askYesNo(nullptr, QStringLiteral("Overwrite?")));
    // The handler still replies No here; warning() returns nothing, so the reply has no effect.
    dialogs.warning(nullptr, QStringLiteral("Invalid file."));

    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].title, QStringLiteral("ctrlDesk KX460"));
    QCOMPARE(seen[0].icon, QMessageBox::Question);
    QCOMPARE(seen[0].buttons, SB::Yes | SB::No);
    QVERIFY(seen[0].yesIsDefault);
    QCOMPARE(seen[2].text, QStringLiteral("Invalid file."));
    QCOMPARE(seen[2].icon, QMessageBox::Warning);
    QCOMPARE(seen[2].buttons, QMessageBox::StandardButtons(SB::Ok));
}

// Both rows expect the same result: the name is offered whether or not the file exists yet.
void TstSceneDialogs::saveDialogOffersTheSuggestedName_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file not yet written") << false;
    QTest::newRow("the file the scenes came from") << true;
}

// The save dialog starts in the suggested file's folder with its name typed in.
void TstSceneDialogs::saveDialogOffersTheSuggestedName()
{
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString start = dir.filePath(QStringLiteral("live.KX460"));
    if (exists) {
        QFile file(start);
        // Opening for writing creates an empty file, and the end of the block closes it.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString typed;
    QString folder;
    // saveFileName() blocks until its dialog closes, so the check has to run from a timer inside
    // the dialog's own event loop.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            // Stopped before the dialog is rejected, so that no further tick handles it again
            // while it closes.
            poll.stop();
            // "fileNameEdit" is the name field of Qt's own file dialog. A native dialog would not
            // appear among the widgets, and the poll would find nothing.
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                typed = name->text();
            folder = dialog->directory().absolutePath();
            // Rejecting ends the blocked call, which then returns the empty string compared below.
            dialog->reject();
        }
    });
    poll.start();
    SceneFileDialogs dialogs;
    QCOMPARE(dialogs.saveFileName(nullptr, QStringLiteral("Save Scene File"), start,
                                  QStringLiteral("Scene Files (*.KX460)")),
             QString());
    QCOMPARE(typed, QStringLiteral("live.KX460"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

// Creates the QApplication that the widgets need and runs the tests. The include after it brings
// in the meta-object code, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(TstSceneDialogs)
#include "tst_scenedialogs.moc"

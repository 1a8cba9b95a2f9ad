// The tool area against the in-process device and a real SetupData with its
// scene memory: view buttons and shortcuts, the masked and busy states that
// silence the commands, the scene selector, the file menu, the help document
// and the help button's place.

#include "BoxAnswers.h"
#include "ScriptedFileUi.h"
#include "SectionsFixture.h"

#include "app/DocumentLauncher.h"
#include "app/HelpMenu.h"
#include "app/HelpViewer.h"
#include "app/MyMessageBox.h"
#include "app/ToolArea.h"
#include "controls/ButtonGroup.h"
#include "controls/CMenuStyle.h"
#include "controls/ComboBoxController.h"
#include "controls/CustomLineEdit.h"
#include "controls/LabelController.h"
#include "controls/PushButtonController.h"
#include "controls/ToggleButtonController.h"
#include "scenes/SceneMemory.h"
#include "scenes/SceneStoreDlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

class TstToolArea : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void layout();
    void viewShortcuts_data();
    void viewShortcuts();
    void maskSilencesCommands();
    void busyUntilTimeOut();
    void maskOutlastsBusyState();
    void sceneSelection();
    void renameCurrentScene();
    void storeButtonRunsStoreDialog();
    void initializeScenes_data();
    void initializeScenes();
    void openAsksToSaveChanges_data();
    void openAsksToSaveChanges();
    void saveQuestionNamesWhereTheScenesCameFrom_data();
    void saveQuestionNamesWhereTheScenesCameFrom();
    void fileMenu();
    void helpDocument_data();
    void helpDocument();
    void contextHelpFollowsTheView_data();
    void contextHelpFollowsTheView();
    void helpMenuOpens_data();
    void helpMenuOpens();
    void helpMenuGoesToChapters_data();
    void helpMenuGoesToChapters();
    void manualBesideProgram();
    void helpButtonFollowsDisplaySize_data();
    void helpButtonFollowsDisplaySize();
    void minimise();

private:
    // Members are destroyed in reverse order, so the window and the tool area inside it go before
    // the fixture whose setup state they use.
    struct Host {
        SectionsFixture fixture;
        QWidget window;
        ToolArea *area = nullptr;
        Host()
        {
            window.resize(800, 100);
            area = new ToolArea(&window, fixture.setup());
            window.show();
        }
        SceneMemory *scenes() const { return fixture.setup()->sceneMemory(); }
        // Needed before key tests, because shortcuts act in the active window. The result is false
        // when activation does not come in time, so callers check it.
        bool activate()
        {
            window.activateWindow();
            return QTest::qWaitForWindowActive(&window);
        }
    };
};

void TstToolArea::cleanup()
{
    BoxAnswers::set({});
}

void TstToolArea::layout()
{
    Host host;
    ToolArea *area = host.area;
    QCOMPARE(area->geometry(), QRect(0, 0, 991, 29));
    QCOMPARE(area->closeButton()->geometry(), QRect(6, 3, 20, 20));
    QCOMPARE(area->minimizeButton()->geometry(), QRect(25, 3, 20, 20));
    QCOMPARE(area->fileButton()->geometry(), QRect(65, 3, 20, 20));
    QCOMPARE(area->sceneNumberLabel()->geometry(), QRect(85, 3, 30, 20));
    QCOMPARE(area->sceneList()->geometry(), QRect(115, 3, 149, 20));
    QCOMPARE(area->storeButton()->geometry(), QRect(264, 3, 37, 20));
    // The buttons are 34 pixels wide at a step of 35, which leaves one pixel between them: x is
    // 369, 404, 439 and 474.
    for (int view = 0; view < 4; ++view)
        QCOMPARE(area->viewButton(view)->geometry(), QRect(369 + 35 * view, 6, 34, 21));
    QVERIFY(area->viewButton(0)->isChecked());
    // Indexes 0 to 20, with scene 0 in the list as well.
    QCOMPARE(area->sceneList()->count(), 21);
    QCOMPARE(area->sceneList()->itemText(0), host.scenes()->sceneName(0));
    QCOMPARE(area->sceneList()->itemText(5), host.scenes()->sceneName(5));
    // The scene memory starts on scene 1.
    QCOMPARE(area->sceneList()->currentIndex(), 1);
    QCOMPARE(area->sceneNumberLabel()->text(), QStringLiteral("1"));
}

void TstToolArea::viewShortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("startView");
    QTest::addColumn<int>("viewType");

    QTest::newRow("Alt+L meter") << int(Qt::Key_L) << 0 << 1;
    QTest::newRow("Alt+S setup") << int(Qt::Key_S) << 0 << 2;
    QTest::newRow("Alt+A about") << int(Qt::Key_A) << 0 << 3;
    // Starts from the about view, since from view 0 the test would pass without the key doing
    // anything.
    QTest::newRow("Alt+M mixer") << int(Qt::Key_M) << 3 << 0;
}

void TstToolArea::viewShortcuts()
{
    QFETCH(int, key);
    QFETCH(int, startView);
    QFETCH(int, viewType);

    Host host;
    QVERIFY(host.activate());
    host.area->viewGroup()->selectIndex(startView);
    // Confirms that the group's choice reached the setup state, so the key below starts from the
    // intended view.
    QCOMPARE(host.fixture.setup()->viewType(), startView);

    QTest::keyClick(&host.window, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(host.fixture.setup()->viewType(), viewType);
    QCOMPARE(host.area->viewGroup()->currentIndex(), viewType);
    QVERIFY(host.area->viewButton(viewType)->isChecked());
    // The setup and about views always take the large size.
    if (viewType >= 2)
        QCOMPARE(host.fixture.setup()->dispSize(), 2);
}

void TstToolArea::maskSilencesCommands()
{
    Host host;
    QVERIFY(host.activate());
    ToolArea *area = host.area;
    host.fixture.setup()->setBlind(true);

    QVERIFY(!area->fileButton()->isEnabled());
    QVERIFY(!area->storeButton()->isEnabled());
    QVERIFY(!area->sceneList()->isEnabled());
    for (int view = 0; view < 4; ++view)
        QVERIFY(!area->viewButton(view)->isEnabled());
    // Closing, minimising and help stay available under the mask.
    QVERIFY(area->closeButton()->isEnabled());
    QVERIFY(area->minimizeButton()->isEnabled());
    QVERIFY(area->helpButton()->isEnabled());

    // Alt+M is left out: the mixer view is already selected, so it could show no difference.
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_S, Qt::Key_A})
        QTest::keyClick(&host.window, key, Qt::AltModifier);
    QTest::mouseClick(area->viewButton(1), Qt::LeftButton);
    QCOMPARE(host.fixture.setup()->viewType(), 0);
    QVERIFY(area->viewButton(0)->isChecked());
    QTest::keyClick(&host.window, Qt::Key_L, Qt::ControlModifier);
    // A null menuBox() means that the list's menu has not been opened by Ctrl+L.
    QVERIFY(!area->sceneList()->menuBox());

    host.fixture.setup()->setBlind(false);
    QVERIFY(area->sceneList()->isEnabled());
    QVERIFY(area->viewButton(1)->isEnabled());
    // The same key that was ignored above works now, so it was the mask that held it back and not
    // a lost key event.
    QTest::keyClick(&host.window, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(host.fixture.setup()->viewType(), 1);
}

void TstToolArea::busyUntilTimeOut()
{
    Host host;
    ToolArea *area = host.area;
    // Set before the command, which starts the wait. Fifty milliseconds keep the test short.
    area->setStoreTimeout(50);
    area->slotSendStoreSceneCommand();
    QVERIFY(area->isBusy());
    QVERIFY(!area->sceneList()->isEnabled());
    QVERIFY(!area->storeButton()->isEnabled());
    // The view buttons stay, but the gate is shut.
    QVERIFY(area->viewButton(1)->isEnabled());
    // Called directly, since the button is still enabled: the slot itself has to refuse the change
    // while the area is busy.
    area->slotMeterViewSelected();
    QCOMPARE(host.fixture.setup()->viewType(), 0);

    // The device never answers: the time-out ends the busy state.
    QTRY_VERIFY(!area->isBusy());
    QVERIFY(area->sceneList()->isEnabled());
    QVERIFY(area->storeButton()->isEnabled());
    // The same call as before, now accepted, shows that the end of the wait opened the gate as
    // well as the buttons.
    area->slotMeterViewSelected();
    QCOMPARE(host.fixture.setup()->viewType(), 1);
}

void TstToolArea::maskOutlastsBusyState()
{
    Host host;
    ToolArea *area = host.area;
    area->setStoreTimeout(50);
    area->slotSendStoreSceneCommand();
    // The mask arrives during the busy state, so two reasons now disable the commands and the end
    // of one must not cancel the other.
    host.fixture.setup()->setBlind(true);
    QTRY_VERIFY(!area->isBusy());
    // Still masked: the end of the busy state does not open the commands.
    QVERIFY(!area->sceneList()->isEnabled());
    QVERIFY(!area->storeButton()->isEnabled());
    // Ends a busy state that is already over. The extra call must not enable anything while the
    // mask is on.
    area->finishStore();
    QVERIFY(!area->sceneList()->isEnabled());
    host.fixture.setup()->setBlind(false);
    QVERIFY(area->sceneList()->isEnabled());
    QVERIFY(area->storeButton()->isEnabled());
}

void TstToolArea::sceneSelection()
{
    Host host;
    ToolArea *area = host.area;
    ComboBoxController *list = area->sceneList();
    SceneMemory *scenes = host.scenes();
    QVERIFY(scenes->storeScene(3, QStringLiteral("Verse")));
    // The scene was stored directly in the memory, so the list is told to read the names and the
    // current scene again.
    area->slotUpdateSceneList();
    QCOMPARE(list->currentIndex(), 3);
    QCOMPARE(list->itemText(3), QStringLiteral("Verse"));
    // The list can be edited while the current scene is a stored one, which is how it gets
    // renamed.
    QVERIFY(list->isEditable());

    // An empty scene only becomes current: no recall, no busy state.
    list->slotItemSelected(7);
    QCOMPARE(scenes->currentScene(), 7);
    QCOMPARE(area->sceneNumberLabel()->text(), QStringLiteral("7"));
    QVERIFY(!area->isBusy());
    QVERIFY(list->isEnabled());
    // An empty scene has no stored name to change, so the list is not editable.
    QVERIFY(!list->isEditable());

    // A stored scene is recalled: busy until the device answers.
    list->slotItemSelected(3);
    QCOMPARE(scenes->currentScene(), 3);
    QVERIFY(area->isBusy());
    QVERIFY(!list->isEnabled());
    QVERIFY(!area->storeButton()->isEnabled());
    QVERIFY(list->isEditable());
    // Stands in for the device's answer. Without it the busy check for scene 0 below would already
    // be true from the recall of scene 3.
    area->finishStore();

    // Scene 0 is recalled but never editable.
    list->slotItemSelected(0);
    QCOMPARE(scenes->currentScene(), 0);
    QVERIFY(area->isBusy());
    QVERIFY(!list->isEditable());
}

void TstToolArea::renameCurrentScene()
{
    Host host;
    ComboBoxController *list = host.area->sceneList();
    QVERIFY(host.scenes()->storeScene(4, QStringLiteral("Intro")));
    host.area->slotUpdateSceneList();

    // The point lies in the text part of the 149 by 20 list, where a click opens the line editor.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(30, 10));
    NS_KXUtilities::CustomLineEdit *editor = list->editor();
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 16);
    editor->setText(QStringLiteral("Chorus"));
    // Emitted by hand in place of Return or a loss of focus, which makes the list take over the
    // text.
    emit editor->editingFinished();
    // The new name has to reach both the scene memory and the entry shown in the list.
    QCOMPARE(host.scenes()->sceneName(4), QStringLiteral("Chorus"));
    QCOMPARE(list->itemText(4), QStringLiteral("Chorus"));
}

void TstToolArea::storeButtonRunsStoreDialog()
{
    Host host;
    ToolArea *area = host.area;
    QPointer<QDialog> shown;
    bool remembered = false;
    // The click on the store button returns only after the dialog has closed, so everything done
    // to the open dialog has to be arranged before it.
    const auto closeWhenShown = [&] {
        auto *timer = new QTimer(this);
        // Fires every 10 ms and does nothing until the store dialog is the active modal widget, so
        // the time the dialog takes to appear does not matter.
        connect(timer, &QTimer::timeout, this, [&, timer] {
            auto *dialog = qobject_cast<SceneStoreDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->deleteLater();
            shown = dialog;
            // Noted while the dialog is open, because the tool area forgets it once it closes.
            remembered = area->sceneStoreDialog() == dialog;
            // The dialog asks the tool area to wait for the device.
            emit dialog->sendStoreSceneCommand();
            // Ends the dialog, and with it the click that is waiting in the test.
            dialog->reject();
        });
        timer->start(10);
    };

    closeWhenShown();
    QTest::mouseClick(area->storeButton(), Qt::LeftButton);
    QVERIFY(remembered);
    QVERIFY(!area->sceneStoreDialog());
    // The dialog object may be deleted a little later than it is closed, so its end is waited for.
    QTRY_VERIFY(!shown);
    // The busy state began with the dialog's signal and must survive the dialog being rejected.
    QVERIFY(area->isBusy());
    area->finishStore();

    // Ctrl+T opens it too, but not while masked.
    host.fixture.setup()->setBlind(true);
    // Called directly, because a click on the disabled button would not reach the slot: the slot
    // has to check the mask itself.
    area->slotSceneStoreButtonClicked();
    QVERIFY(!QApplication::activeModalWidget());
}

void TstToolArea::initializeScenes_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("Yes empties the scenes") << true;
    QTest::newRow("No keeps them") << false;
}

void TstToolArea::initializeScenes()
{
    QFETCH(bool, answerYes);

    Host host;
    QVERIFY(host.scenes()->storeScene(2, QStringLiteral("Band")));
    host.area->slotUpdateSceneList();
    QStringList asked;
    BoxAnswers::set([&](MyMessageBox &box) {
        asked << box.text();
        return answerYes ? QMessageBox::Yes : QMessageBox::No;
    });
    host.area->slotInitializeScene();
    QCOMPARE(asked, QStringList{QStringLiteral("Initialize all scenes?")});
    QCOMPARE(host.scenes()->isSceneEmpty(2, false), answerYes);
    QCOMPARE(host.area->sceneList()->itemText(2), host.scenes()->sceneName(2));
    QCOMPARE(host.area->sceneList()->itemText(2) == QStringLiteral("Band"), !answerYes);
}

void TstToolArea::openAsksToSaveChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("dialogs");

    QTest::newRow("Cancel: nothing opens") << int(QMessageBox::Cancel) << QStringList();
    // Answering No skips saving and goes straight to the open dialog.
    QTest::newRow("No: the open dialog") << int(QMessageBox::No) << QStringList{"open"};
    // The save dialog is cancelled: the open stops there.
    QTest::newRow("Yes: the save dialog, cancelled")
        << int(QMessageBox::Yes) << QStringList{"save Untitled"};
}

void TstToolArea::openAsksToSaveChanges()
{
    QFETCH(int, answer);
    QFETCH(QStringList, dialogs);

    Host host;
    // Every dialog is cancelled.
    auto ui = std::make_unique<ScriptedFileUi>();
    const ScriptedFileUi *fileUi = ui.get();
    host.scenes()->setFileUi(std::move(ui));
    // A change on the device makes the scenes unsaved.
    host.fixture.set(16, 0, 50);
    QVERIFY(host.scenes()->isModified());

    QStringList questions;
    BoxAnswers::set([&](MyMessageBox &box) {
        questions << box.text();
        return QMessageBox::StandardButton(answer);
    });
    host.area->slotFileOpen();
    QCOMPARE(questions, QStringList{QStringLiteral("Save changes to Untitled")});
    QStringList asked;
    for (const ScriptedFileUi::Dialog &dialog : fileUi->saveDialogs)
        asked << QStringLiteral("save %1").arg(QFileInfo(dialog.start).fileName());
    for (int i = 0; i < fileUi->openDialogs.size(); ++i)
        asked << QStringLiteral("open");
    QCOMPARE(asked, dialogs);
}

void TstToolArea::saveQuestionNamesWhereTheScenesCameFrom_data()
{
    QTest::addColumn<QString>("step");    // what happens after live.KX460 was saved
    QTest::addColumn<QString>("command"); // "open" or "save"
    // The question's file ("" for none), and where the save dialog starts.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("suggested");

    // Emptied scenes are no longer the file's: "Untitled", never live.KX460,
    // which the user may be about to open again.
    QTest::newRow("initialised, Open") << "initialise"
                                       << "open"
                                       << "Untitled"
                                       << "Untitled";
    QTest::newRow("initialised, Save") << "initialise"
                                       << "save"
                                       << ""
                                       << "Untitled";
    // An import moves the folder the dialogs start in, not the scenes' file.
    QTest::newRow("import from elsewhere, Open") << "import"
                                                 << "open"
                                                 << "first/live.KX460"
                                                 << "first/live.KX460";
    QTest::newRow("import from elsewhere, Save") << "import"
                                                 << "save"
                                                 << ""
                                                 << "first/live.KX460";
    QTest::newRow("saved, Save") << ""
                                 << "save"
                                 << ""
                                 << "first/live.KX460";
}

void TstToolArea::saveQuestionNamesWhereTheScenesCameFrom()
{
    QFETCH(QString, step);
    QFETCH(QString, command);
    QFETCH(QString, asked);
    QFETCH(QString, suggested);

    Host host;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("first")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("second")));
    auto ui = std::make_unique<ScriptedFileUi>();
    ScriptedFileUi *fileUi = ui.get();
    host.scenes()->setFileUi(std::move(ui));
    // A file to import from, in another folder.
    fileUi->saveAnswers << dir.filePath(QStringLiteral("second/other.KX460"));
    QVERIFY(host.scenes()->saveSceneFile(nullptr, QString()));
    // The user's scenes, saved with Ctrl+S.
    QVERIFY(host.scenes()->storeScene(2, QStringLiteral("Band")));
    fileUi->saveAnswers << dir.filePath(QStringLiteral("first/live.KX460"));
    host.area->slotFileSave();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("first/live.KX460"))));

    QStringList questions;
    BoxAnswers::set([&](MyMessageBox &box) {
        questions << box.text();
        return QMessageBox::Yes;
    });
    if (step == QLatin1String("initialise")) {
        host.area->slotInitializeScene();
        questions.clear();
    } else if (step == QLatin1String("import")) {
        fileUi->openAnswers << dir.filePath(QStringLiteral("second/other.KX460"));
        QVERIFY(host.scenes()->chooseAndLoadSceneFile(nullptr, true));
        host.fixture.set(16, 0, 50);
    }
    fileUi->saveDialogs.clear();
    if (command == QLatin1String("open"))
        host.area->slotFileOpen();
    else
        host.area->slotFileSave();

    const QString askedPath = asked == QLatin1String("Untitled") || asked.isEmpty()
        ? asked
        : QDir::toNativeSeparators(dir.filePath(asked));
    QCOMPARE(questions,
             askedPath.isEmpty() ? QStringList()
                                 : QStringList{QStringLiteral("Save changes to ") + askedPath});
    QCOMPARE(fileUi->saveDialogs.size(), 1);
    const QString start = fileUi->saveDialogs.first().start;
    if (suggested == QLatin1String("Untitled"))
        QCOMPARE(QFileInfo(start).fileName(), suggested);
    else
        QCOMPARE(start, dir.filePath(suggested));
}

void TstToolArea::fileMenu()
{
    Host host;
    QStringList texts;
    bool panelStyle = false;
    // Armed before the slot is called: the menu runs its own event loop, and the timer fires
    // inside it.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without a menu the text list stays empty, and the comparison below reports the failure.
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        panelStyle = qobject_cast<CMenuStyle *>(menu->style()) != nullptr;
        // Closing the menu lets the waiting slot return.
        menu->close();
    });
    host.area->slotMenuButtonClicked();
    QCOMPARE(texts,
             (QStringList{"&Open\tCtrl+O", "&Save\tCtrl+S", "-", "&Import Scene\tCtrl+I", "-",
                          "Initialize &All Scenes"}));
    QVERIFY(panelStyle);

    // Masked, the menu does not open.
    host.fixture.setup()->setBlind(true);
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    host.area->slotMenuButtonClicked();
    // A slot that returns at once leaves the timer pending. It has to fire before the flag is read
    // and before the variables it refers to go out of scope.
    QTest::qWait(0);
    QVERIFY(!opened);
}

void TstToolArea::helpDocument_data()
{
    QTest::addColumn<bool>("present");
    // What the desktop names as the PDF application ("" for none); null: the
    // question cannot be asked (no xdg-mime).
    QTest::addColumn<QString>("application");
    // The opener stand-in's exit status; -1: there is no opener program.
    QTest::addColumn<int>("openerExit");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("viewer");   // the manual opened inside the editor
    QTest::addColumn<bool>("fromMenu"); // the help key's "Manual (PDF)" instead of a click
    QTest::newRow("manual beside the program")
        << true << "viewer.desktop" << 0 << false << false << false;
    QTest::newRow("viewer failed") << true << "viewer.desktop" << 1 << true << false << false;
    QTest::newRow("no opener program") << true << "viewer.desktop" << -1 << true << false << false;
    QTest::newRow("manual missing") << false << "viewer.desktop" << 0 << true << false << false;
    // No PDF viewer: the manual inside the editor, the opener never run (it
    // would start a web browser).
    QTest::newRow("no PDF application") << true << "" << 0 << false << true << false;
    QTest::newRow("no way to ask") << true << QString() << 0 << false << true << false;
    // A query that never answers is ended: as no viewer.
    QTest::newRow("no answer") << true << "hang" << 0 << false << true << false;
    // The menu's PDF entry does what the click does.
    QTest::newRow("menu, manual beside the program")
        << true << "viewer.desktop" << 0 << false << false << true;
    QTest::newRow("menu, manual missing")
        << false << "viewer.desktop" << 0 << true << false << true;
    QTest::newRow("menu, no PDF application") << true << "" << 0 << false << true << true;
}

void TstToolArea::helpDocument()
{
    QFETCH(bool, present);
    QFETCH(QString, application);
    QFETCH(int, openerExit);
    QFETCH(bool, warned);
    QFETCH(bool, viewer);
    QFETCH(bool, fromMenu);

    Host host;
    QTemporaryDir folder;
    const QString path =
        folder.filePath(QStringLiteral("KX460 Operation/KX460_OperationManual.pdf"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    const auto script = [&](const QString &name, const QString &body) {
        const QString program = folder.filePath(name);
        QFile file(program);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        return program;
    };
    // The desktop's opener: records the argument it was given and exits as
    // the row says; the type query records its arguments and names the row's
    // application.
    const QString record = folder.filePath(QStringLiteral("opened.txt"));
    const QString asked = folder.filePath(QStringLiteral("asked.txt"));
    QString opener = folder.filePath(QStringLiteral("no-such-opener"));
    if (openerExit >= 0)
        opener =
            script(QStringLiteral("opener.sh"),
                   QStringLiteral("printf '%s' \"$1\" > '%1'\necho 'browser noise' >&2\nexit %2")
                       .arg(record)
                       .arg(openerExit));
    QString query = folder.filePath(QStringLiteral("no-such-query"));
    // "hang": a desktop that never answers.
    const QString answer = application == QLatin1String("hang")
        ? QStringLiteral("exec sleep 30")
        : QStringLiteral("echo '%1'").arg(application);
    if (!application.isNull())
        query = script(QStringLiteral("query.sh"),
                       QStringLiteral("printf '%s' \"$*\" > '%1'\n%2").arg(asked, answer));
    host.area->setManualPath(path);
    host.area->documentLauncher()->setProgram(opener);
    host.area->documentLauncher()->setQueryProgram(query);
    QSignalSpy finished(host.area->documentLauncher(), &DocumentLauncher::finished);
    QSignalSpy noApplication(host.area->documentLauncher(), &DocumentLauncher::noApplication);
    QStringList warnings;
    BoxAnswers::set([&](MyMessageBox &box) {
        warnings << box.text();
        return QMessageBox::Ok;
    });

    if (fromMenu) {
        HelpMenu menu(host.area, &host.window);
        QAction *pdf = menu.findChild<QAction *>(QStringLiteral("PdfManual"));
        QVERIFY(pdf);
        pdf->trigger();
    } else {
        QTest::mouseClick(host.area->helpButton(), Qt::LeftButton);
    }
    if (present)
        QTRY_COMPARE_WITH_TIMEOUT(finished.count() + noApplication.count(), 1,
                                  DocumentLauncher::kQueryTimeoutMs + 5000);
    QCOMPARE(warnings,
             warned ? QStringList{QStringLiteral("Failed to load \"%1\" document.").arg(path)}
                    : QStringList());
    QCOMPARE(noApplication.count(), viewer ? 1 : 0);
    // The manual inside the editor, at the chapter of the view (the mixer).
    QCOMPARE(host.area->helpViewer() && host.area->helpViewer()->isVisible(), viewer);
    if (viewer)
        QCOMPARE(host.area->helpViewer()->currentChapter(), QStringLiteral("mixer"));
    // The type asked for is the PDF's.
    if (present && !application.isNull()) {
        QFile seen(asked);
        QVERIFY(seen.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(seen.readAll()),
                 QStringLiteral("query default application/pdf"));
    }
    // The opener is run on the manual itself, only where there is a viewer.
    QFile seen(record);
    if (present && openerExit >= 0 && !viewer) {
        QVERIFY(seen.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(seen.readAll()), path);
    } else {
        QVERIFY(!seen.exists());
    }
}

void TstToolArea::contextHelpFollowsTheView_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QString>("chapter");
    QTest::newRow("mixer") << 0 << "mixer";
    QTest::newRow("meter") << 1 << "meter";
    QTest::newRow("setup") << 2 << "setup";
    QTest::newRow("about") << 3 << "update";
}

// F1 opens the manual inside the editor at the chapter of the view shown.
void TstToolArea::contextHelpFollowsTheView()
{
    QFETCH(int, viewType);
    QFETCH(QString, chapter);
    Host host;
    host.area->viewGroup()->selectIndex(viewType);
    QVERIFY(host.activate());
    QTest::keyClick(&host.window, Qt::Key_F1);
    HelpViewer *viewer = host.area->helpViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->currentChapter(), chapter);

    // F1 in the manual window keeps the chapter the reader went to.
    viewer->showChapter(QStringLiteral("troubleshooting"));
    QTRY_COMPARE(QApplication::activeWindow(), viewer);
    QTest::keyClick(viewer, Qt::Key_F1);
    QCOMPARE(viewer->currentChapter(), QStringLiteral("troubleshooting"));
}

void TstToolArea::helpMenuOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("masked");
    QTest::newRow("right click on the help key") << "right click" << false;
    QTest::newRow("menu key on the help key") << "menu key" << false;
    QTest::newRow("Shift+F10 on the help key") << "Shift+F10" << false;
    QTest::newRow("Alt+H") << "Alt+H" << false;
    // Help works while the mask silences the other commands.
    QTest::newRow("Alt+H, masked") << "Alt+H" << true;
    QTest::newRow("right click, masked") << "right click" << true;
}

// The help key's menu, in the panel's menu style under the key; opening it
// opens nothing else: neither the PDF nor the manual window.
void TstToolArea::helpMenuOpens()
{
    QFETCH(QString, how);
    QFETCH(bool, masked);
    Host host;
    host.fixture.setup()->setBlind(masked);
    // Should the PDF path run after all, no viewer and no opener are found.
    host.area->documentLauncher()->setQueryProgram(QStringLiteral("/nonexistent/query"));
    host.area->documentLauncher()->setProgram(QStringLiteral("/nonexistent/opener"));
    QVERIFY(host.activate());
    PushButtonController *key = host.area->helpButton();
    // Through the window, as the platform delivers them: Qt makes the context
    // menu event of a right click and of the menu key itself.
    QWindow *window = host.window.windowHandle();
    if (how == QLatin1String("right click")) {
        QTest::mouseClick(window, Qt::RightButton, {}, key->mapTo(&host.window, QPoint(10, 10)));
    } else if (how != QLatin1String("Alt+H")) {
        key->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(key->hasFocus());
        if (how == QLatin1String("menu key"))
            QTest::keyClick(window, Qt::Key_Menu);
        else
            QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QTest::keyClick(&host.window, Qt::Key_H, Qt::AltModifier);
    }
    HelpMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<HelpMenu *>(QApplication::activePopupWidget())));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts,
             (QStringList{"Help for This &View\tF1", "&Keyboard and Screen Readers",
                          "&Troubleshooting", "-", "&Manual (PDF)"}));
    QVERIFY(qobject_cast<CMenuStyle *>(menu->style()));
    // Opened from the keyboard, its first entry is highlighted (what a reader
    // speaks); by the mouse, nothing is.
    QTest::qWait(20);
    QCOMPARE(menu->activeAction() ? menu->activeAction()->objectName() : QString(),
             how == QLatin1String("right click") ? QString() : QStringLiteral("HelpForThisView"));
    // Under the key (moved left as far as the screen needs).
    const QPoint under = host.area->mapToGlobal(QPoint(key->x() + 1, 23));
    QCOMPARE(menu->y(), under.y());
    QVERIFY(menu->x() <= under.x());
    menu->close();
    QTest::qWait(50);
    QVERIFY(!host.area->helpViewer());
}

void TstToolArea::helpMenuGoesToChapters_data()
{
    QTest::addColumn<int>("viewType");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("chapter");
    QTest::newRow("this view: mixer") << 0 << "HelpForThisView"
                                      << "mixer";
    QTest::newRow("this view: meter") << 1 << "HelpForThisView"
                                      << "meter";
    QTest::newRow("this view: setup") << 2 << "HelpForThisView"
                                      << "setup";
    QTest::newRow("this view: about") << 3 << "HelpForThisView"
                                      << "update";
    QTest::newRow("keyboard") << 2 << "KeyboardHelp"
                              << "keyboard";
    QTest::newRow("troubleshooting") << 0 << "TroubleshootingHelp"
                                     << "troubleshooting";
}

// Each chapter entry opens the manual inside the editor at its chapter,
// "Help for This View" at the view's, as F1 does.
void TstToolArea::helpMenuGoesToChapters()
{
    QFETCH(int, viewType);
    QFETCH(QString, entry);
    QFETCH(QString, chapter);
    Host host;
    host.area->viewGroup()->selectIndex(viewType);
    QVERIFY(host.activate());
    QTest::keyClick(&host.window, Qt::Key_H, Qt::AltModifier);
    HelpMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<HelpMenu *>(QApplication::activePopupWidget())));
    QAction *action = menu->findChild<QAction *>(entry);
    QVERIFY(action);
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
    HelpViewer *viewer = host.area->helpViewer();
    QTRY_VERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->currentChapter(), chapter);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void TstToolArea::manualBesideProgram()
{
    // The build typesets the manual into the program folder, where the tests
    // run from too.
    QFile file(ToolArea::defaultManualPath());
    // On failure the message names the path that was tried.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray content = file.readAll();
    // The start and end marks together show a complete file, where one cut short would lack the
    // end. Trimming allows for a line end after the last mark.
    QVERIFY(content.startsWith("%PDF-"));
    QVERIFY(content.trimmed().endsWith("%%EOF"));
    QVERIFY(content.contains("/Type /Page"));
}

void TstToolArea::helpButtonFollowsDisplaySize_data()
{
    QTest::addColumn<int>("samplingFrequency");
    QTest::addColumn<int>("digitalMode");
    QTest::addColumn<int>("dispSize");
    QTest::addColumn<int>("helpX");

    // Each size moves the button by 102 pixels: 761, 863, 965.
    QTest::newRow("12 channels: small") << 0 << 3 << 0 << 761;
    QTest::newRow("14 channels: medium") << 2 << 1 << 1 << 863;
    QTest::newRow("24 channels: large") << 0 << 0 << 2 << 965;
}

void TstToolArea::helpButtonFollowsDisplaySize()
{
    QFETCH(int, samplingFrequency);
    QFETCH(int, digitalMode);
    QFETCH(int, dispSize);
    QFETCH(int, helpX);

    Host host;
    // From a size other than the one under test.
    host.fixture.setLayout(0, dispSize == 0 ? 0 : 3);
    // The step before chose another size: large (0, 0) for the small row and small (0, 3) for the
    // others. The button therefore has to move, and its starting place cannot pass by chance.
    host.fixture.setLayout(samplingFrequency, digitalMode);
    QCOMPARE(host.fixture.setup()->dispSize(), dispSize);
    QCOMPARE(host.area->helpButton()->pos(), QPoint(helpX, 3));
    // Twenty-six pixels from the right edge of the background picture.
    QCOMPARE(helpX + 26, QList<int>({787, 889, 991}).at(dispSize));
}

void TstToolArea::minimise()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    // Masked on purpose, since minimising has to work in that state too.
    host.fixture.setup()->setBlind(true);
    QTest::mouseClick(host.area->minimizeButton(), Qt::LeftButton);
    // The window system may apply the change later, so the state is waited for.
    QTRY_VERIFY(host.window.isMinimized());
}

QTEST_MAIN(TstToolArea)
#include "tst_toolarea.moc"

// The scene store and import dialogs while the device goes away or another
// program takes it: the open dialog is closed, and nothing it would have done
// reaches the device. A dialog that runs a box of its own at that moment is
// left to finish it, and then writes nothing either.

#include "BoxAnswers.h"
#include "ScriptedFileUi.h"
#include "ShellFixture.h"
#include "app/ToolArea.h"
#include "controls/ListBox.h"
#include "device/CustomEventTypes.h"
#include "scenes/ImportSceneDlg.h"
#include "scenes/SceneMemory.h"
#include "scenes/SceneStoreDlg.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

enum class Dialog { Store, Import };
enum class Loss { Unplugged, TakenByAnother };

void post(MainWindow *window, QEvent::Type type)
{
    QCoreApplication::postEvent(window, new QEvent(type));
}

} // namespace

Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Loss)

class TestTransientWindows : public QObject
{
    Q_OBJECT

private slots:
    void init() { QSettings("Varnak", "RU Daviza").remove("useDriver"); }
    void cleanup() { BoxAnswers::set({}); }

    void openDialogClosesWhenTheDeviceIsLost_data();
    void openDialogClosesWhenTheDeviceIsLost();
    void dialogWithABoxOpenIsLeftToFinishIt();

private:
    // Scene memory with a scripted file UI and, for the import, a scene file
    // to import chosen in its open dialog.
    ScriptedFileUi *prepareScenes(ShellFixture &f, Dialog dialog);
    // Runs the tool area's command for `dialog` (it blocks while the dialog
    // is open) with `whileOpen` called once the dialog shows. A dialog still
    // open after 5 s is closed by force and the test fails.
    void runDialog(ShellFixture &f, Dialog dialog, const std::function<void(QDialog *)> &whileOpen);

    QTemporaryDir m_dir;
};

ScriptedFileUi *TestTransientWindows::prepareScenes(ShellFixture &f, Dialog dialog)
{
    SceneMemory *scenes = f.setup()->sceneMemory();
    auto ui = std::make_unique<ScriptedFileUi>();
    ScriptedFileUi *script = ui.get();
    scenes->setFileUi(std::move(ui));
    if (dialog == Dialog::Import) {
        scenes->storeScene(4, QStringLiteral("From file"));
        const QString path = m_dir.filePath(QStringLiteral("import.KX460"));
        QFile::remove(path);
        script->saveAnswers = {path};
        if (!scenes->saveSceneFile(nullptr, QString()))
            return nullptr;
        scenes->initializeScenes();
        script->openAnswers = {path};
    }
    return script;
}

void TestTransientWindows::runDialog(ShellFixture &f, Dialog dialog,
                                     const std::function<void(QDialog *)> &whileOpen)
{
    auto *tools = f.window->findChild<ToolArea *>();
    QVERIFY(tools);
    bool sawDialog = false;
    bool forced = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        QDialog *open =
            dialog == Dialog::Store ? tools->sceneStoreDialog() : tools->importSceneDialog();
        if (!open || !open->isVisible() || sawDialog)
            return;
        sawDialog = true;
        whileOpen(open);
    });
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [&] {
        forced = true;
        BoxAnswers::set({});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != f.window.get() && qobject_cast<QDialog *>(w) && w->isVisible())
                w->close();
    });
    poll.start();
    safety.start(5000);
    if (dialog == Dialog::Store)
        tools->slotSceneStoreButtonClicked();
    else
        tools->slotImportScene();
    QVERIFY2(sawDialog, "the dialog never opened");
    QVERIFY2(!forced, "the dialog stayed open");
    QVERIFY(!tools->sceneStoreDialog());
    QVERIFY(!tools->importSceneDialog());
}

void TestTransientWindows::openDialogClosesWhenTheDeviceIsLost_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<Loss>("loss");
    QTest::newRow("store, unplugged") << Dialog::Store << Loss::Unplugged;
    QTest::newRow("store, taken") << Dialog::Store << Loss::TakenByAnother;
    QTest::newRow("import, unplugged") << Dialog::Import << Loss::Unplugged;
    QTest::newRow("import, taken") << Dialog::Import << Loss::TakenByAnother;
}

void TestTransientWindows::openDialogClosesWhenTheDeviceIsLost()
{
    QFETCH(Dialog, dialog);
    QFETCH(Loss, loss);
    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(prepareScenes(f, dialog));
    SceneMemory *scenes = f.setup()->sceneMemory();
    const QString before = scenes->sceneName(4);

    runDialog(f, dialog, [&](QDialog *) {
        f.device.clearCalls();
        if (loss == Loss::Unplugged)
            f.device.device()->unplug();
        else
            post(f.window.get(), CustomEventTypes::kDeviceRequested);
    });
    if (QTest::currentTestFailed())
        return;

    QVERIFY(f.setup()->blind());
    QVERIFY(!f.device.calls().contains(QStringLiteral("cmd 1")));
    QCOMPARE(scenes->sceneName(4), before);
    for (int i = 1; i <= 20; ++i)
        QVERIFY(scenes->isSceneEmpty(i, false));
}

void TestTransientWindows::dialogWithABoxOpenIsLeftToFinishIt()
{
    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QVERIFY(prepareScenes(f, Dialog::Import));
    SceneMemory *scenes = f.setup()->sceneMemory();
    // The current scene is among the import's targets and the device has
    // changed since, so OK asks first.
    scenes->storeScene(1, QStringLiteral("Mine"));
    scenes->setCurrentScene(1);
    f.device.SetParam(16, 0, 40, 0, 0, 1);
    QVERIFY(!f.device.IsUnchanged());

    bool asked = false;
    bool stayedOpen = false;
    runDialog(f, Dialog::Import, [&](QDialog *open) {
        auto *import = qobject_cast<ImportSceneDlg *>(open);
        QVERIFY(import);
        QPointer<QDialog> watched(open);
        // The box is up when the device is taken; the user then says Yes.
        BoxAnswers::set([&](MyMessageBox &box) {
            asked = true;
            box.show();
            f.device.clearCalls();
            post(f.window.get(), CustomEventTypes::kDeviceRequested);
            const bool locked = QTest::qWaitFor([&] { return f.window->isLocked(); });
            QCoreApplication::sendPostedEvents();
            stayedOpen = locked && watched && watched->isVisible();
            box.hide();
            return QMessageBox::Yes;
        });
        import->importList()->setCurrentIndex(3); // "From file" in slot 4
        import->sceneList()->setCurrentIndex(0);  // onto the current scene
        import->slotImportButtonClicked();
        import->slotOkButtonClicked();
    });
    if (QTest::currentTestFailed())
        return;

    QVERIFY(asked);
    QVERIFY2(stayedOpen, "closed under its own box");
    QVERIFY(!f.device.calls().contains(QStringLiteral("cmd 1")));
    QCOMPARE(scenes->sceneName(1), QStringLiteral("Mine"));
}

QTEST_MAIN(TestTransientWindows)
#include "tst_transientwindows.moc"

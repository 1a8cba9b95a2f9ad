// The scene memory inside the main window, against the in-process device: the
// settings file written at close carries the scenes and the setup, and the
// next window restores them; a scene file opened by path (dropped, forwarded
// or given at start) loads and the tool area's scene list shows its names;
// the program's file dialogs list scene files in any letter case.

#include "FailingSaveSteps.h"
#include "ScriptedFileUi.h"
#include "ShellFixture.h"

#include "app/ToolArea.h"
#include "controls/ComboBoxController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "scenes/SceneFileDialogs.h"
#include "scenes/SceneMemory.h"
#include "scenes/XmlAttributeBound.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

using FailurePoint = FailingSaveSteps::FailurePoint;
// The failure point is a column of a data table, so the meta-type system must know the type. The
// macro specialises a Qt template and has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(FailurePoint)

namespace {

// Reads the device itself, not the editor's picture of it, so a comparison shows what really
// arrived there. The call's result is not checked; `value` starts at 0 in case nothing is written
// to it.
int fader(RecordingDevice &device, int channel)
{
    int32_t value = 0;
    device.GetParam(ParamId::kInputFaderBase, MixerParamMap::paramChannel(channel), &value, 0);
    return value;
}

// Moves the fader behind the editor's back. A scene stored afterwards holds this value, because
// storing takes the state found on the device.
void setFader(RecordingDevice &device, int channel, int value)
{
    device.SetParam(ParamId::kInputFaderBase, MixerParamMap::paramChannel(channel), value, 0, 0, 1);
}

int deviceValue(RecordingDevice &device, int id)
{
    int32_t value = 0;
    device.GetParam(quint16(id), 0, &value, 0);
    return value;
}

// Null when the window has no tool area; callers check this before they use the list.
ComboBoxController *sceneList(const ShellFixture &f)
{
    auto *tools = f.window->findChild<ToolArea *>();
    return tools ? tools->sceneList() : nullptr;
}

void removeSettingsFile()
{
    QFile::remove(MainWindow::settingsFilePath());
}

// Attribute `name` of the first element `element` of the file, or a null text.
QString attributeIn(const QString &path, const QString &element, const QString &name,
                    const QString &matchAttribute = QString(),
                    const QString &matchValue = QString())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        // Malformed XML also ends the loop: the reader then counts as being at its end, and the
        // result is a null text, as for a missing file.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != element)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // With a match pair, elements of the same name are passed over until one fits: "Scene",
        // "name", "No", "3" gives the name of scene 3, wherever it stands in the file.
        if (!matchAttribute.isEmpty() && attributes.value(matchAttribute) != matchValue)
            continue;
        // The first fitting element decides. If it lacks the attribute the result is empty, and
        // later elements are not tried.
        return attributes.value(name).toString();
    }
    return {};
}

} // namespace

// The windows in a test share nothing but the settings file on disk: one window writes it, at
// close or after a short delay, and the next reads it in init(). Each ShellFixture has a device of
// its own, so a value can pass from one window to another only through that file or a scene file.
class TestSceneWire : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, as cleanup() runs after it, so no row starts from settings
    // another row left behind.
    void init() { removeSettingsFile(); }
    void cleanup() { removeSettingsFile(); }

    void settingsFileCarriesScenesAndSetup_data();
    void settingsFileCarriesScenesAndSetup();
    void openSceneFile_data();
    void openSceneFile();
    void fileDialogsListSceneFilesInAnyCase_data();
    void fileDialogsListSceneFilesInAnyCase();
    void scenesAreSavedShortlyAfterEveryChange_data();
    void scenesAreSavedShortlyAfterEveryChange();
    void failedSaveAtCloseSaysSoAndOffersASceneFile_data();
    void failedSaveAtCloseSaysSoAndOffersASceneFile();
    void failedBackgroundSaveIsReportedOnce();
    void startRefusesASettingsFileWithTooManyAttributes();
    void startRemovesStaleTemporaryFiles();
};

void TestSceneWire::settingsFileCarriesScenesAndSetup_data()
{
    QTest::addColumn<int>("fsIndex");
    QTest::addColumn<int>("digitalMode");
    QTest::addColumn<int>("knob");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("mix");
    // In column order: this row expects fs 2, DigitalMode 3, Knob 2, Slider 1 and outCh 2 in the
    // file.
    QTest::newRow("S/PDIF on both ports, mix 3") << 2 << 3 << 2 << 1 << 2;
    QTest::newRow("port A only, mix 4") << 3 << 2 << 1 << 2 << 3;
    QTest::newRow("everything at the first choice") << 0 << 0 << 0 << 0 << 1;
}

void TestSceneWire::settingsFileCarriesScenesAndSetup()
{
    QFETCH(int, fsIndex);
    QFETCH(int, digitalMode);
    QFETCH(int, knob);
    QFETCH(int, slider);
    QFETCH(int, mix);
    const QString settingsPath = MainWindow::settingsFilePath();

    {
        ShellFixture f;
        f.window->setCannotUseDelay(60000);
        f.window->init(QString());
        SceneMemory *scenes = f.setup()->sceneMemory();
        QVERIFY(scenes);
        setFader(f.device, 0, 77);
        QVERIFY(scenes->storeScene(3, QStringLiteral("Verse")));
        setFader(f.device, 0, 12);
        QVERIFY(scenes->storeScene(7, QStringLiteral("Chorus")));
        // 55 is in neither scene (3 holds 77, 7 holds 12), so finding it in the second window
        // shows that the current data is carried apart from the scenes.
        setFader(f.device, 0, 55); // the current data, changed since the store

        f.setup()->setSamplingFrequency(fsIndex);
        f.setup()->setDigitalMode(digitalMode);
        f.setup()->setKnobMouseControl(knob);
        f.setup()->setSliderMouseControl(slider);
        f.setup()->setOutputChannel(mix);
        // The settings are written during the close, so everything to be restored must be set
        // before this line. The block then ends, and the first window and its device are gone
        // before the second pair is made.
        QVERIFY(f.window->close());
    }

    QVERIFY(QFileInfo::exists(settingsPath));
    // The file is read directly first, so a fault in writing shows up here and not as a failed
    // restore further down.
    QCOMPARE(attributeIn(settingsPath, "Scene", "name", "No", "3"), QStringLiteral("Verse"));
    QCOMPARE(attributeIn(settingsPath, "Scene", "name", "No", "7"), QStringLiteral("Chorus"));
    QCOMPARE(attributeIn(settingsPath, "Layout", "fs"), QString::number(fsIndex));
    QCOMPARE(attributeIn(settingsPath, "Layout", "DigitalMode"), QString::number(digitalMode));
    QCOMPARE(attributeIn(settingsPath, "MouseControl", "Knob"), QString::number(knob));
    QCOMPARE(attributeIn(settingsPath, "MouseControl", "Slider"), QString::number(slider));
    QCOMPARE(attributeIn(settingsPath, "View", "outCh"), QString::number(mix));
    // No effect editor window was open: its position stays unset.
    QCOMPARE(attributeIn(settingsPath, "FX0", "x"), QStringLiteral("-1"));

    // A new window on a device at its defaults.
    ShellFixture g;
    QCOMPARE(deviceValue(g.device, ParamId::kDigitalMode), 0);
    // Empties the call log, so that the check after init() sees only what the start sent.
    g.device.clearCalls();
    g.window->setCannotUseDelay(60000);
    g.window->init(QString());
    QCOMPARE(g.setup()->samplingFrequency(), fsIndex);
    // The value alone proves nothing in the row with digital mode 0, which the device has already.
    // The logged call shows that the start really sent the mode.
    QVERIFY2(g.device.calls().contains(QStringLiteral("Set 77/0=%1 opt0").arg(digitalMode)),
             qPrintable(g.device.calls().join(", ")));
    QCOMPARE(deviceValue(g.device, ParamId::kDigitalMode), digitalMode);
    QCOMPARE(g.setup()->knobMouseControl(), knob);
    QCOMPARE(g.setup()->sliderMouseControl(), slider);
    QCOMPARE(g.setup()->outputChannel(), mix);

    SceneMemory *scenes = g.setup()->sceneMemory();
    QVERIFY(scenes);
    QCOMPARE(scenes->sceneName(3), QStringLiteral("Verse"));
    QCOMPARE(scenes->sceneName(7), QStringLiteral("Chorus"));
    // Scene 7 was stored last, which made it the current scene.
    QCOMPARE(scenes->currentScene(), 7);
    ComboBoxController *list = sceneList(g);
    QVERIFY(list);
    QCOMPARE(list->itemText(3), QStringLiteral("Verse"));
    QCOMPARE(list->itemText(7), QStringLiteral("Chorus"));
    QCOMPARE(list->currentIndex(), 7);
    // The current data was recalled onto the device.
    QCOMPARE(fader(g.device, 0), 55);
    // Recalling scene 3 brings its fader back.
    QVERIFY(scenes->recallScene(3));
    // Polled, as the values may reach the device after recallScene() has returned.
    QTRY_COMPARE(fader(g.device, 0), 77);
}

// Suffix and content must both fit: good scenes under ".xml" are refused, and so is foreign XML
// under ".kx460". The letter case of the suffix does not matter.
void TestSceneWire::openSceneFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // "<scenes>": a saved scene file
    QTest::addColumn<bool>("loads");
    QTest::newRow("saved suffix") << "live.KX460" << QByteArray("<scenes>") << true;
    QTest::newRow("lower-case suffix") << "live.kx460" << QByteArray("<scenes>") << true;
    QTest::newRow("not a scene file")
        << "notes.kx460" << QByteArray("<?xml version=\"1.0\"?><Other/>") << false;
    QTest::newRow("scene content, other suffix") << "live.xml" << QByteArray("<scenes>") << false;
    // Empty content means that the test creates no file at all, so the path leads nowhere.
    QTest::newRow("no such file") << "gone.KX460" << QByteArray() << false;
}

void TestSceneWire::openSceneFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);

    if (content == "<scenes>") {
        // Saved by one window through its scene memory...
        ShellFixture f;
        SceneMemory *scenes = f.setup()->sceneMemory();
        QVERIFY(scenes);
        auto ui = std::make_unique<ScriptedFileUi>();
        // The answer has no suffix; the save adds ".KX460", and the rename below then gives the
        // file the row's own name.
        ui->saveAnswers << dir.filePath(QStringLiteral("saved"));
        scenes->setFileUi(std::move(ui));
        setFader(f.device, 2, 90);
        QVERIFY(scenes->storeScene(4, QStringLiteral("Intro")));
        QVERIFY(scenes->storeScene(11, QStringLiteral("Outro")));
        // Scenes 4 and 11 hold 90, the current data 30. The 30 expected on the device after
        // loading can therefore come only from the file's current data.
        setFader(f.device, 2, 30);
        QVERIFY(scenes->saveSceneFile(nullptr, QString()));
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("saved.KX460")), path));
    } else if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // ...and opened by path in another.
    ShellFixture g;
    // The scenes below have changes: a scene file asks first, answered No.
    BoxRecorder boxes(QMessageBox::No);
    SceneMemory *scenes = g.setup()->sceneMemory();
    QVERIFY(scenes);
    setFader(g.device, 0, 64);
    // An unsaved change with two uses: it makes a valid file ask about saving first, and it shows
    // whether the old scenes were replaced or kept.
    QVERIFY(scenes->storeScene(5, QStringLiteral("Mine")));
    ComboBoxController *list = sceneList(g);
    QVERIFY(list);
    // Refreshed before the open, so that in the refused rows the list already shows "Mine" at
    // index 5 and must stay that way. The tool area exists here, since sceneList() returned a
    // list.
    g.window->findChild<ToolArea *>()->slotUpdateSceneList();
    g.areas()->openSceneFile(path);

    if (loads) {
        // Exactly one question; the answer No drops the changes and lets the load go on.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Save changes to Untitled")});
        QCOMPARE(scenes->sceneName(4), QStringLiteral("Intro"));
        QCOMPARE(scenes->sceneName(11), QStringLiteral("Outro"));
        QVERIFY(scenes->isSceneEmpty(5, false)); // the file replaces the scenes
        QCOMPARE(list->itemText(4), QStringLiteral("Intro"));
        QCOMPARE(list->itemText(11), QStringLiteral("Outro"));
        QCOMPARE(list->itemText(5), scenes->sceneName(5));
        // The file brings its current scene along: 11, the last one stored before it was saved.
        QCOMPARE(list->currentIndex(), 11);
        QCOMPARE(scenes->currentFileName(), fileName);
        QTRY_COMPARE(fader(g.device, 2), 30); // the file's current data
    } else {
        // The only box is the refusal. The question about unsaved changes does not come up for a
        // file that cannot be loaded, and scenes, list and fader stay as they were.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Invalid file.")});
        QCOMPARE(scenes->sceneName(5), QStringLiteral("Mine"));
        QCOMPARE(list->itemText(5), QStringLiteral("Mine"));
        QCOMPARE(list->currentIndex(), 5);
        QCOMPARE(fader(g.device, 0), 64);
    }
}

void TestSceneWire::fileDialogsListSceneFilesInAnyCase_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

// The dialogs show the filter text as given, and list ".KX460" and ".kx460"
// files alike, other files not.
void TestSceneWire::fileDialogsListSceneFilesInAnyCase()
{
    QFETCH(bool, save);
    QTemporaryDir dir;
    // The files are empty, since only their names matter to the filter.
    for (const char *name : {"upper.KX460", "lower.kx460", "mixed.Kx460", "notes.txt"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString filter = QStringLiteral("Scene Files (*.KX460)");

    QStringList listed;
    QStringList filters;
    bool found = false;
    // Looks for the dialog until it is shown, then reads it and accepts.
    QTimer poll;
    poll.setInterval(20);
    // The dialog call further down blocks in an event loop of its own until the dialog closes, so
    // the dialog can only be examined from a timer that fires inside that loop.
    connect(&poll, &QTimer::timeout, this, [&] {
        QFileDialog *dialog = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<QFileDialog *>(widget);
                candidate && candidate->isVisible())
                dialog = candidate;
        }
        // Not shown yet; the next tick looks again.
        if (!dialog)
            return;
        // Stopped before the wait below, which runs events: a further tick would otherwise enter
        // this function a second time for the same dialog.
        poll.stop();
        found = true;
        filters = dialog->nameFilters();
        // These object names belong to the dialog Qt draws itself. Without such a view the list of
        // names stays empty and the comparison at the end fails.
        auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
        const auto enabledNames = [view] {
            QStringList names;
            if (!view || !view->model())
                return names;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row) {
                const QModelIndex index = view->model()->index(row, 0, root);
                // An entry that is shown but greyed out does not count as listed.
                if (index.flags() & Qt::ItemIsEnabled)
                    names << index.data().toString();
            }
            // Sorted, so the result does not depend on the order of the view; the expected list is
            // in the same order.
            names.sort();
            return names;
        };
        // The folder is read in the background; what has been listed after
        // the wait is compared below.
        (void)QTest::qWaitFor([&] { return enabledNames().size() >= 3; }, 5000);
        listed = enabledNames();
        // As the user types it (selectFile() races the background listing).
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("lower.kx460"));
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
        // A dialog that refuses the choice must not hold the test up.
        if (dialog->isVisible())
            dialog->reject();
    });

    // Must be running before the dialog opens, as neither call below returns until the dialog is
    // closed.
    poll.start();
    SceneFileDialogs dialogs;
    const QString chosen = save
        ? dialogs.saveFileName(nullptr, QStringLiteral("Save Scene File"),
                               dir.filePath(QStringLiteral("new.KX460")), filter)
        : dialogs.openFileName(nullptr, QStringLiteral("Open Scene File"), dir.path(), filter);
    QVERIFY(found);
    QCOMPARE(filters, QStringList{filter});
    QCOMPARE(listed, (QStringList{"lower.kx460", "mixed.Kx460", "upper.KX460"}));
    // Canonical paths, so that two spellings of one file compare equal. A rejected dialog returns
    // an empty name, whose canonical path is empty too, and fails here.
    QCOMPARE(QFileInfo(chosen).canonicalFilePath(),
             QFileInfo(dir.filePath(QStringLiteral("lower.kx460"))).canonicalFilePath());
}

void TestSceneWire::scenesAreSavedShortlyAfterEveryChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name3"); // scene 3's name in the settings file afterwards
    QTest::newRow("store") << "store"
                           << "Verse";
    QTest::newRow("rename") << "rename"
                            << "Bridge";
    // The null name stands for a scene without a name in the file; a new window then shows the
    // empty scene's name.
    QTest::newRow("initialise") << "initialise" << QString();
    QTest::newRow("import") << "import"
                            << "Imported";
    QTest::newRow("scene file opened") << "open"
                                       << "Imported";
}

// Nothing stored waits for the window to close: a crash right after the
// change finds it in the settings file.
void TestSceneWire::scenesAreSavedShortlyAfterEveryChange()
{
    QFETCH(QString, change);
    QFETCH(QString, name3);
    QTemporaryDir dir;
    const QString sceneFile = dir.filePath(QStringLiteral("other.KX460"));
    {
        ShellFixture other;
        SceneMemory *scenes = other.setup()->sceneMemory();
        auto ui = std::make_unique<ScriptedFileUi>();
        ui->saveAnswers << sceneFile;
        scenes->setFileUi(std::move(ui));
        setFader(other.device, 1, 99);
        QVERIFY(scenes->storeScene(3, QStringLiteral("Imported")));
        QVERIFY(scenes->saveSceneFile(nullptr, QString()));
    }
    const QString settingsPath = MainWindow::settingsFilePath();

    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->init(QString());
    // Short enough for the delayed save to happen within the time the QTRY checks wait.
    f.window->setSettingsSaveDelay(20);
    SceneMemory *scenes = f.setup()->sceneMemory();
    QVERIFY(scenes);
    // The other changes need a scene 3 to work on. Its save is awaited, so the file says "Verse"
    // and any other name found later comes from the change under test.
    if (change != QLatin1String("store")) {
        QVERIFY(scenes->storeScene(3, QStringLiteral("Verse")));
        QTRY_COMPARE(attributeIn(settingsPath, "Scene", "name", "No", "3"),
                     QStringLiteral("Verse"));
    }
    // Nothing may be pending here, or the check after the change could be met by an older save.
    QVERIFY(!f.window->isSettingsSavePending());

    if (change == QLatin1String("store")) {
        QVERIFY(scenes->storeScene(3, QStringLiteral("Verse")));
    } else if (change == QLatin1String("rename")) {
        scenes->setSceneName(3, QStringLiteral("Bridge"));
    } else if (change == QLatin1String("initialise")) {
        scenes->initializeScenes();
    } else if (change == QLatin1String("import")) {
        // With true the file is only loaded for import: assignImport() pairs its scene 3 with
        // scene 3 here, and commitImport() carries that out. With false, as below, the file
        // replaces the scenes.
        QVERIFY(scenes->loadSceneFile(nullptr, sceneFile, true));
        scenes->assignImport(3, 3);
        scenes->commitImport();
    } else {
        QVERIFY(scenes->loadSceneFile(nullptr, sceneFile, false));
    }
    // The change schedules the save and does not write at once; then the test waits until the save
    // is done.
    QVERIFY(f.window->isSettingsSavePending());
    QTRY_VERIFY(!f.window->isSettingsSavePending());
    QCOMPARE(attributeIn(settingsPath, "Scene", "name", "No", "3"), name3);
    // The file is whole: a second window reads it back.
    ShellFixture g;
    // The first window is still open, so what this one reads was written by the delayed save and
    // not by a close.
    g.window->setCannotUseDelay(60000);
    g.window->init(QString());
    QCOMPARE(g.setup()->sceneMemory()->sceneName(3),
             name3.isNull() ? SceneEntry::emptyName() : name3);
}

void TestSceneWire::failedSaveAtCloseSaysSoAndOffersASceneFile_data()
{
    QTest::addColumn<FailurePoint>("failure");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("saveSceneFile");
    // Each row pairs the step that fails with the system error text expected in the message.
    QTest::newRow("full disk, scenes saved to a file")
        << FailurePoint::Write << "No space left on device" << true;
    QTest::newRow("full disk, declined")
        << FailurePoint::Write << "No space left on device" << false;
    QTest::newRow("read-only folder")
        << FailurePoint::CreateTemporary << "Permission denied" << true;
}

void TestSceneWire::failedSaveAtCloseSaysSoAndOffersASceneFile()
{
    QFETCH(FailurePoint, failure);
    QFETCH(QString, reason);
    QFETCH(bool, saveSceneFile);
    QTemporaryDir dir;
    const QString rescue = dir.filePath(QStringLiteral("rescue"));

    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->init(QString());
    // Keeps the delayed save from running during the test, so the failing save is the one made at
    // close. It has to be set before the scene is stored.
    f.window->setSettingsSaveDelay(60000);
    SceneMemory *scenes = f.setup()->sceneMemory();
    auto ui = std::make_unique<ScriptedFileUi>();
    ui->saveAnswers << rescue;
    // Ownership moves to the scene memory in the next line; this pointer stays usable for counting
    // the dialogs as long as that object is kept there.
    ScriptedFileUi *dialogs = ui.get();
    scenes->setFileUi(std::move(ui));
    QVERIFY(scenes->storeScene(6, QStringLiteral("Keep me")));
    f.window->setSettingsSaveSteps(std::make_shared<FailingSaveSteps>(failure));

    BoxRecorder boxes(saveSceneFile ? QMessageBox::Yes : QMessageBox::No);
    // The window closes even though its settings could not be written, whichever answer is given.
    QVERIFY(f.window->close());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(reason), qPrintable(boxes.texts.first()));
    QVERIFY(boxes.texts.first().contains(QStringLiteral("save the scenes to a scene file")));
    // init() removed any older file, so one found here would have come from the failed save.
    QVERIFY(!QFileInfo::exists(MainWindow::settingsFilePath()));
    // Yes opens one save dialog, No opens none.
    QCOMPARE(dialogs->saveDialogs.size(), saveSceneFile ? 1 : 0);
    const QString saved = rescue + QStringLiteral(".KX460");
    QCOMPARE(QFileInfo::exists(saved), saveSceneFile);
    if (saveSceneFile)
        QCOMPARE(attributeIn(saved, "Scene", "name", "No", "6"), QStringLiteral("Keep me"));
}

void TestSceneWire::failedBackgroundSaveIsReportedOnce()
{
    ShellFixture f;
    f.window->setCannotUseDelay(60000);
    f.window->init(QString());
    f.window->setSettingsSaveDelay(10);
    // Shared with the window, so the test can change the failing step later without installing new
    // steps.
    const auto steps = std::make_shared<FailingSaveSteps>(FailurePoint::Sync);
    f.window->setSettingsSaveSteps(steps);
    SceneMemory *scenes = f.setup()->sceneMemory();
    BoxRecorder boxes(QMessageBox::No);
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(scenes->storeScene(i, QStringLiteral("S%1").arg(i)));
        // Each save must have ended before the next store; otherwise several changes could fall
        // into a single save and a single failure would be counted.
        QTRY_VERIFY(!f.window->isSettingsSavePending());
    }
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QStringLiteral("Input/output error")));

    // Once a save works again, the next failure is told again.
    steps->point = FailurePoint::None;
    scenes->setSceneName(1, QStringLiteral("Works"));
    QTRY_COMPARE(attributeIn(MainWindow::settingsFilePath(), "Scene", "name", "No", "1"),
                 QStringLiteral("Works"));
    steps->point = FailurePoint::Rename;
    scenes->setSceneName(1, QStringLiteral("Fails"));
    QTRY_COMPARE(boxes.texts.size(), 2);
    // A save that fails at the rename leaves the previous file in place, still with the last name
    // that was saved.
    QCOMPARE(attributeIn(MainWindow::settingsFilePath(), "Scene", "name", "No", "1"),
             QStringLiteral("Works"));
}

// A window writes a genuine settings file, the test then inflates one element of it, and a second
// window has to start without taking anything from it.
void TestSceneWire::startRefusesASettingsFileWithTooManyAttributes()
{
    {
        ShellFixture f;
        f.window->init(QString());
        QVERIFY(f.setup()->sceneMemory()->storeScene(2, QStringLiteral("Stored")));
        QVERIFY(f.window->close());
    }
    const QString path = MainWindow::settingsFilePath();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    // Makes sure the scene was in the file, so that its absence at the end can only come from the
    // refusal.
    QVERIFY(content.contains("name=\"Stored\""));

    // 40 000 attributes on "View" once delayed the start by seconds.
    QByteArray attributes;
    // The names v0 to v39999 all differ, because XML forbids a repeated attribute. The file stays
    // well-formed and is refused for the number of attributes, not for a syntax error.
    for (int i = 0; i < 40000; ++i)
        attributes += " v" + QByteArray::number(i) + "=\"0\"";
    // The new attributes go in front of the element's own, which are kept. If the text were not
    // found nothing would change, and the count check below would fail.
    content.replace("<View ", "<View" + attributes + " ");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QVERIFY(XmlAttributeBound::largestAttributeCount(content)
            > XmlAttributeBound::kMaxAttributesPerElement);

    ShellFixture g;
    g.window->init(QString());
    // The scene is not on the inflated element, yet it is missing too: the file is refused as a
    // whole.
    QCOMPARE(g.setup()->sceneMemory()->sceneName(2), SceneEntry::emptyName());
}

void TestSceneWire::startRemovesStaleTemporaryFiles()
{
    const QFileInfo settings(MainWindow::settingsFilePath());
    // No window has run yet in this test, so the folder may not exist.
    QVERIFY(QDir().mkpath(settings.absolutePath()));
    const QDir folder = settings.absoluteDir();
    const QStringList stale{QStringLiteral(".kx460_setting.xml.kxsave-Ab12Cd"),
                            QStringLiteral(".kx460_setting.xml.kxsave-000000")};
    // Shares the beginning of the name but not the ".kxsave-" part, so the start must leave it
    // alone.
    const QString foreign = QStringLiteral(".kx460_setting.xml.tmp");
    for (const QString &name : stale + QStringList{foreign}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Cut off in the middle of a tag, like a save that was interrupted.
        file.write("<KX460SettingFile><Dev");
    }

    ShellFixture f;
    f.window->init(QString());
    for (const QString &name : stale)
        QVERIFY2(!folder.exists(name), qPrintable(name));
    QVERIFY(folder.exists(foreign));
    // cleanup() removes only the settings file, so this one has to be removed here.
    QFile::remove(folder.filePath(foreign));
}

// Creates the full application object that windows and dialogs need. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSceneWire)
#include "tst_scenewire.moc"

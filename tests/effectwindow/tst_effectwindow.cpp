// The effect editor window with the test plug-ins: preset saving and
// loading, the channel selector, the reverb type, drops, placement and the
// position preferences.

#include "EffectFixture.h"
#include "RecordingDevice.h"
#include "ScriptedFileUi.h"

#include "app/MySettings.h"
#include "app/WindowDrag.h"
#include "controls/ComboBoxController.h"
#include "controls/ComboBoxListFrame.h"
#include "controls/CustomComboBoxController.h"
#include "controls/PushButtonController.h"
#include "device/FxEvent.h"
#include "effects/EffectHost.h"
#include "effects/EffectPlugin.h"
#include "effects/EffectPluginLoader.h"
#include "mixer/ChannelNames.h"
#include "scenes/SceneMemory.h"

#include <QDragEnterEvent>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace EffectTest;

namespace {

// The corners are given, not a size: right() is 900 and bottom() is 700, so the rectangle is 801 x
// 601. The default positions expected further down are reckoned from these edges.
const QRect kMainRect(QPoint(100, 100), QPoint(900, 700));

// Null when no plug-in was loaded. The answer changes when the window swaps panels, as it does
// with the reverb type, so tests ask again after such a step instead of keeping the pointer.
QWidget *view(EffectWindow *window)
{
    return window->currentPlugin() ? window->currentPlugin()->view : nullptr;
}

// A file that cannot be opened and an empty file both give an empty array, so callers compare
// against bytes or a size that is not zero.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The scripted user, at whose every dialog something else happens first, as
// it can while a real dialog runs its own event loop.
class InterruptedFileUi : public ScriptedFileUi
{
public:
    // The interruption runs before the base class records the dialog and hands out its scripted
    // answer. Whatever it does to the window has therefore happened by the time the window gets
    // the answer, just as if the user had answered late.
    QString saveFileName(QObject *parent, const QString &caption, const QString &startPath,
                         const QString &filter) override
    {
        meanwhile();
        return ScriptedFileUi::saveFileName(parent, caption, startPath, filter);
    }
    QString openFileName(QObject *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        meanwhile();
        return ScriptedFileUi::openFileName(parent, caption, folder, filter);
    }
    bool askYesNo(QObject *parent, const QString &text) override
    {
        meanwhile();
        return ScriptedFileUi::askYesNo(parent, text);
    }
    void warning(QObject *parent, const QString &text) override
    {
        meanwhile();
        ScriptedFileUi::warning(parent, text);
    }

    // Starts as a function that does nothing: calling an empty std::function would throw at the
    // first dialog of a test that sets no interruption.
    std::function<void()> meanwhile = [] {};
};

// Runs a dialog's own event loop for a moment: posted events, deferred
// deletions included, are delivered in it.
void runNestedLoop()
{
    // The timer is started before exec(), which blocks; its quit() after 30 ms is what ends the
    // loop. The time is long enough for events already posted to be delivered.
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Qt Test runs each private slot as a test, feeds it the rows of the slot with the same name plus
// _data, and calls init() before every row. A row may therefore count dialogs and list files from
// zero, and no test may rely on what another has left behind.
class TestEffectWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void opensWithTheChannelPlugin();
    void pluginsLoadAfterTheFirstFrame();
    void toolBarKeysShowOnlyTheirOwnRow_data();
    void toolBarKeysShowOnlyTheirOwnRow();
    void saveWritesLowerCaseExtension_data();
    void saveWritesLowerCaseExtension();
    void cancelledOverwriteReopensTheDialog();
    void presetLoadsBack();
    void foreignPresetIsRefused();
    void switchingBackReselectsLastPreset();
    void channelSelectorFollowsLayoutAndLinks();
    void channelSelectorAndTitleShowNames();
    void reverbTypeSwitchesPanel_data();
    void reverbTypeSwitchesPanel();
    void dropsAcceptOnlyPresetFiles_data();
    void dropsAcceptOnlyPresetFiles();
    void defaultPosition_data();
    void defaultPosition();
    void screenThatFits_data();
    void screenThatFits();
    void positionIsRemembered();
    void driverIsHeldWhileTheWindowIsOpen_data();
    void driverIsHeldWhileTheWindowIsOpen();
    void samplingRateReachesPlugin_data();
    void samplingRateReachesPlugin();
    void rateWithoutDeviceIsTheDriversDefault();
    void fileMenuOffersOpenAndSave_data();
    void fileMenuOffersOpenAndSave();
    void draggingMovesTheWindow();
    void toolBarStaysOnTheScreen_data();
    void toolBarStaysOnTheScreen();
    void graphsTakeNoWindowDrag_data();
    void graphsTakeNoWindowDrag();
    void editButtonBringsBackAMinimizedEditor();
    void editorsStayAboveTheMainWindow();
    void presetListIsSkinned_data();
    void presetListIsSkinned();
    void closeWaitsForTheWindowsDialog_data();
    void closeWaitsForTheWindowsDialog();

private:
    // Gives null when no editor came up, so callers check the result before using it. The tests do
    // not delete this window; the ones they construct themselves they do own.
    EffectWindow *openChannelWindow(Effects &fx, int slot);
    // Holds the preset files of one test row. Replacing the pointer deletes the previous folder
    // together with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the window under test: a test fills in the answers before it triggers a dialog,
    // and reads the recorded dialogs, questions and warnings afterwards.
    std::shared_ptr<ScriptedFileUi> m_ui;
};

// A new folder and a new scripted user for each row keep checks such as "one file in the folder"
// or "one save dialog" independent of the order in which the tests run.
void TestEffectWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_ui = std::make_shared<ScriptedFileUi>();
    MySettings settings;
    // Window positions are stored below this key, as in FX/FX0/x. Left over from an earlier test
    // or run, they would decide where the next window opens.
    settings.remove(QStringLiteral("FX"));
}

// Opens the editor the way a user does, through the strip's edit button, so the wiring between
// strip, manager and window is tested along with it. The slot is switched on first. Other slots
// that a test wants in the channel selector have to be switched on separately.
EffectWindow *TestEffectWindow::openChannelWindow(Effects &fx, int slot)
{
    fx.switchOn(slot);
    click(fx.module(slot)->editButton());
    settle();
    // The window exists only once the click has been handled, so the scripted user can be
    // installed no earlier than here. Without it, saving or loading would put up real dialogs and
    // the test would wait for a person.
    EffectWindow *window = fx.channelWindow();
    if (window)
        window->setFileUi(m_ui);
    return window;
}

void TestEffectWindow::opensWithTheChannelPlugin()
{
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 3);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tonal Focus Blend Ch.Strip"));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QWidget *panel = view(window);
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("TestChannelView"));
    // The panel is 520 x 280: the window takes its width, keeps the minimum
    // height, and centres the panel under the tool bar.
    QCOMPARE(window->size(), QSize(524, 336));
    // Across: 262 - 260 = 2, a margin of two pixels on either side of the panel. Down: the panel
    // starts right below the 32 pixel tool bar and ends at 32 + 280 = 312, which is less than the
    // minimum height of 336.
    QCOMPARE(panel->pos(), QPoint(524 / 2 - 520 / 2, 32));
    QCOMPARE(panel->property("target").toInt(), fx.manager()->effectUnitIndex(3));
    // Slot 3 is not linked to a neighbour, so the panel must work in mono; the linked case is
    // checked with the channel selector.
    QCOMPARE(panel->property("stereo").toBool(), false);
    QVERIFY(panel->property("driverSet").toBool());
}

// The host loads its folder once the main widget has drawn, and tells the
// user once of a library that did not load.
void TestEffectWindow::pluginsLoadAfterTheFirstFrame()
{
    Effects fx;
    // The loader answers per folder path, and other tests in this process use TEST_FX_DIR. A
    // temporary folder has a path that has not been loaded yet, so the "not loaded" check below
    // means something.
    QTemporaryDir folder;
    QVERIFY(QFile::copy(QStringLiteral(TEST_FX_DIR "/testfx_chstrip.so"),
                        folder.filePath(QStringLiteral("testfx_chstrip.so"))));
    // Has the name of a shared library but holds plain text, so the system's loader refuses it. It
    // must be closed before the host scans the folder, or the text might still sit in the buffer.
    QFile broken(folder.filePath(QStringLiteral("libbroken.so")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();

    QWidget main;
    main.resize(200, 100);
    EffectWindowHost host(&main, folder.path());
    QVERIFY(host.preloader());
    // Events run here while the main widget is still hidden. This shows that creating the host and
    // letting the event loop turn is not enough to start loading; the first drawing is what starts
    // it.
    settle();
    QVERIFY(!EffectPluginLoader::isLoaded(folder.path()));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTRY_VERIFY(host.preloader()->isDone());
    QVERIFY(EffectPluginLoader::isLoaded(folder.path()));
    // Two libraries lie in the folder and one comes back: a library that fails is left out and
    // does not keep the others from loading.
    QCOMPARE(EffectPluginLoader::loadFolder(folder.path()).size(), 1);
    QCOMPARE(fx.warnings.size(), 1);
    QVERIFY2(fx.warnings.first().startsWith(QStringLiteral(
                 "These effect plug-ins were not loaded, so their effect editors stay empty:\n"
                 "libbroken.so: ")),
             qPrintable(fx.warnings.first()));
    // A second paint must neither load again nor repeat the warning, so the count stays at one.
    main.update();
    settle();
    QCOMPARE(fx.warnings.size(), 1);
}

void TestEffectWindow::toolBarKeysShowOnlyTheirOwnRow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("picture");
    QTest::newRow("close") << "CloseButton"
                           << ":/images/kx_btn_close.png";
    QTest::newRow("minimise") << "MinimizeButton"
                              << ":/images/kx_btn_minimum.png";
    QTest::newRow("file") << "FileMenuButton"
                          << ":/images/kx_btn_file.png";
}

// The key pictures hold four rows (off, on, pressed, disabled): an idle key
// shows the first quarter over the tool bar, and nothing of the rows below.
void TestEffectWindow::toolBarKeysShowOnlyTheirOwnRow()
{
    QFETCH(QString, key);
    QFETCH(QString, picture);
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    auto *button = window->findChild<PushButtonController *>(key);
    QVERIFY(button);
    // The picture and both grabs are brought to the same pixel format, so that the comparison at
    // the end is about what is drawn and not about how each image happens to be stored.
    const QImage sheet = QImage(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!sheet.isNull());
    // A button as tall as the whole picture would show all four states below one another; its size
    // must be one row.
    const int rowHeight = sheet.height() / 4;
    QCOMPARE(button->size(), QSize(sheet.width(), rowHeight));

    // What lies under the key, with the key's first row drawn over it.
    button->hide();
    // With the button hidden the grab gives the tool bar that lies beneath it, which is needed
    // because the key picture may have transparent parts. geometry() is in the parent's
    // coordinates while grab() expects the window's, so this relies on the button's parent
    // starting at the window's top left corner.
    QImage expected = window->grab(button->geometry())
                          .toImage()
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    button->show();
    // Draws with the painter's default blending: where the first row is transparent, the grabbed
    // background stays. The painter is ended before the image is compared, so that it is no longer
    // active on it.
    QPainter painter(&expected);
    painter.drawImage(QPoint(0, 0), sheet, QRect(0, 0, sheet.width(), rowHeight));
    painter.end();
    const QImage shown = window->grab(button->geometry())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown, expected);
}

void TestEffectWindow::saveWritesLowerCaseExtension_data()
{
    // Four ways of typing the name, one expected file: a missing extension is added, and one in
    // other letters is replaced rather than doubled.
    QTest::addColumn<QString>("answer");
    QTest::newRow("no extension") << "Bright";
    QTest::newRow("lower case") << "Bright.plxpreset";
    QTest::newRow("capitals") << "Bright.PLXPRESET";
    QTest::newRow("mixed") << "Bright.PlxPreset";
}

void TestEffectWindow::saveWritesLowerCaseExtension()
{
    QFETCH(QString, answer);
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    // Four different byte values, so that the place and the byte order of the number can both be
    // read from the saved file.
    view(window)->setProperty("knob", 0x01020304);
    m_ui->saveAnswers = {m_dir->filePath(answer)};
    window->fileSave();

    const QString written = m_dir->filePath(QStringLiteral("Bright.plxpreset"));
    // Comparing the whole listing also catches a second file, such as Bright.PLXPRESET beside the
    // expected one or Bright.PLXPRESET.plxpreset.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"Bright.plxpreset"});
    QCOMPARE(m_ui->saveDialogs.size(), 1);
    QCOMPARE(m_ui->saveDialogs.at(0).caption, QStringLiteral("Save Preset"));
    QCOMPARE(m_ui->saveDialogs.at(0).filter, QStringLiteral("Preset File (*.plxpreset)"));
    QVERIFY(m_ui->warnings.isEmpty());
    const QByteArray bytes = contents(written);
    QCOMPARE(bytes.size(), 4 + 76);
    // Bytes 48 to 51 hold the knob with its lowest byte first: 0x01020304 is stored as 04 03 02
    // 01. The length is passed explicitly so that the array is exactly these four bytes.
    QCOMPARE(bytes.mid(48, 4), QByteArray("\x04\x03\x02\x01", 4));
    CustomComboBoxController *presets = window->presetSelector();
    QCOMPARE(presets->shownText(), QStringLiteral("Bright"));
    // The window remembers the name it really wrote, not the one typed. Otherwise reopening the
    // file or selecting it again would fail for the rows with capitals.
    QCOMPARE(window->lastPresetPath(0), written);
    QCOMPARE(window->workingFolder(), m_dir->path());
}

void TestEffectWindow::cancelledOverwriteReopensTheDialog()
{
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    const QString path = m_dir->filePath(QStringLiteral("Kept.plxpreset"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older");
    }
    view(window)->setProperty("knob", 7);

    // No to the question: the dialog comes back; cancelled there, nothing.
    m_ui->saveAnswers = {path};
    // There is one file name for two dialogs: the second finds no answer left, which stands for
    // Cancel. A window that gave up after the No would show just one dialog, and one that ignored
    // it would overwrite the file.
    m_ui->yesNoAnswers = {false};
    window->fileSave();
    QCOMPARE(m_ui->saveDialogs.size(), 2);
    QCOMPARE(m_ui->questions,
             QStringList{path + QStringLiteral(" already exists.\nDo you want to overwrite it?")});
    QVERIFY(m_ui->warnings.isEmpty());
    QCOMPARE(contents(path), QByteArray("older"));
    QVERIFY(window->lastPresetPath(0).isEmpty());

    // No, then the same name again and Yes: written.
    m_ui->saveAnswers = {path, path};
    m_ui->yesNoAnswers = {false, true};
    window->fileSave();
    // The scripted user keeps counting through the whole test: two dialogs from the first attempt
    // and two from this one. The 80 bytes checked next are a whole preset in place of the five
    // bytes of "older".
    QCOMPARE(m_ui->saveDialogs.size(), 4);
    QCOMPARE(contents(path).size(), 80);
    QCOMPARE(window->lastPresetPath(0), path);
}

void TestEffectWindow::presetLoadsBack()
{
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    const QString path = m_dir->filePath(QStringLiteral("Warm.plxpreset"));
    view(window)->setProperty("knob", 42);
    m_ui->saveAnswers = {path};
    window->fileSave();
    // Moves the knob away from the saved value; without this the 42 below would be found even if
    // loading did nothing.
    view(window)->setProperty("knob", 9);

    m_ui->openAnswers = {path};
    window->fileOpen();
    QCOMPARE(view(window)->property("knob").toInt(), 42);
    QCOMPARE(m_ui->openDialogs.at(0).caption, QStringLiteral("Load Preset"));
    QVERIFY(m_ui->warnings.isEmpty());

    // A damaged copy is refused with the load message and changes nothing.
    const QString damaged = m_dir->filePath(QStringLiteral("Damaged.plxpreset"));
    QByteArray bytes = contents(path);
    // Keeps 60 of the 80 bytes. The knob's bytes, 48 to 51, are still in the copy, so a loader
    // that applied what it had read before noticing the missing end would set the knob to 42. It
    // must stay at 9.
    bytes.truncate(60);
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    view(window)->setProperty("knob", 9);
    QVERIFY(!window->openPresetFile(damaged));
    QCOMPARE(view(window)->property("knob").toInt(), 9);
    QCOMPARE(m_ui->warnings.size(), 1);
    // A refused file does not become the channel's last preset; the good one stays remembered.
    QCOMPARE(window->lastPresetPath(0), path);

    // A missing file names the system's reason and the path.
    QVERIFY(!window->openPresetFile(m_dir->filePath(QStringLiteral("Gone.plxpreset"))));
    // The beginning of the message is the system's own wording and can differ between machines and
    // languages, so only the end is compared.
    QVERIFY(m_ui->warnings.last().endsWith(QStringLiteral(" : ")
                                           + m_dir->filePath(QStringLiteral("Gone.plxpreset"))));
}

void TestEffectWindow::foreignPresetIsRefused()
{
    // Built directly instead of through the manager, so the test owns it and deletes it. Its
    // preset is written by the reverb plug-in and has the same extension as a channel preset, so
    // only the content can tell the two apart.
    Effects fx;
    auto *reverb = new EffectWindow(fx.setup(), fx.api(), EffectWindow::kReverb, 0, 0, 30,
                                    kMainRect, TEST_FX_DIR);
    reverb->setFileUi(m_ui);
    const QString path = m_dir->filePath(QStringLiteral("Hall.plxpreset"));
    m_ui->saveAnswers = {path};
    reverb->fileSave();
    QVERIFY(QFile::exists(path));
    delete reverb;

    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    view(window)->setProperty("knob", 3);
    QVERIFY(!window->openPresetFile(path));
    // The complete list is compared: saving the reverb preset gave no warning, and refusing it
    // here gave exactly this one.
    QCOMPARE(m_ui->warnings, QStringList{"This preset file doesn't match effect type."});
    QCOMPARE(view(window)->property("knob").toInt(), 3);
}

// Switching back to a channel reselects the item of the file last saved or
// opened there, by the same file identity as saving and opening use: a file
// whose name differs only in letter case is another file.
void TestEffectWindow::switchingBackReselectsLastPreset()
{
    Effects fx;
    fx.switchOn(2);
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    const QString lower = m_dir->filePath(QStringLiteral("warm.plxpreset"));
    const QString upper = m_dir->filePath(QStringLiteral("Warm.plxpreset"));
    // The names differ in one letter's case and become two files, so this test needs a file system
    // that tells capitals from small letters. No question about overwriting is expected at the
    // second save, and the later name is the one remembered.
    m_ui->saveAnswers = {lower, upper};
    window->fileSave();
    window->fileSave();
    QCOMPARE(window->lastPresetPath(0), upper);

    // The list holds both files, the other one first, and the saved file
    // once more as reached through a link to its folder.
    const QString linkedFolder = m_dir->filePath(QStringLiteral("linked"));
    // The link lies inside the folder it points to, so linked/Warm.plxpreset is the very file
    // Warm.plxpreset under another path. Comparing path strings would miss it.
    QVERIFY(QFile::link(m_dir->path(), linkedFolder));
    CustomComboBoxController *presets = window->presetSelector();
    presets->clear();
    presets->addItem(QStringLiteral("warm"), false, lower);
    presets->addItem(QStringLiteral("Warm"), false, upper);

    window->setChannel(2);
    // Nothing was ever saved or opened on channel 2, so the selection is cleared instead of
    // keeping the item of the channel just left.
    QCOMPARE(presets->currentIndex(), -1);
    window->setChannel(0);
    QCOMPARE(presets->currentIndex(), 1);

    presets->clear();
    presets->addItem(QStringLiteral("warm"), false, lower);
    presets->addItem(QStringLiteral("Warm"), false,
                     linkedFolder + QStringLiteral("/Warm.plxpreset"));
    window->setChannel(2);
    window->setChannel(0);
    // Found through the link: the text of the item's path differs from the remembered path, yet
    // both lead to one file. The item for warm.plxpreset in front of it must not match, even
    // though its name is the same but for the case.
    QCOMPARE(presets->currentIndex(), 1);

    // Only the file in other letters is listed: nothing is selected.
    presets->clear();
    presets->addItem(QStringLiteral("warm"), false, lower);
    window->setChannel(2);
    window->setChannel(0);
    QCOMPARE(presets->currentIndex(), -1);
}

void TestEffectWindow::channelSelectorFollowsLayoutAndLinks()
{
    Effects fx;
    // Together with slot 0, which is switched on when the window opens, slots 0, 1, 4 and 5 are in
    // use. Slots 2 and 3 stay off and must not be listed, so positions in the list and slot
    // numbers drift apart.
    for (int slot : {1, 4, 5})
        fx.switchOn(slot);
    fx.link(4);
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    ComboBoxController *channels = window->channelSelector();
    QStringList texts;
    QList<int> data;
    for (int i = 0; i < channels->count(); ++i) {
        texts.append(channels->itemText(i));
        data.append(channels->itemData(i).toInt());
    }
    QCOMPARE(texts, (QStringList{"ANLG 1", "ANLG 2", "ANLG 5/6"}));
    // Each entry carries its slot, counted from 0, while the labels count from 1. The linked slots
    // 4 and 5 share one entry, which carries the even slot 4.
    QCOMPARE(data, (QList<int>{0, 1, 4}));
    QCOMPARE(channels->currentIndex(), 0);

    // Picking the pair tells the assignment and edits the pair's even unit.
    QSignalSpy changed(window, &EffectWindow::changedCh);
    // The argument is the position in the list, not the slot: entry 2 is the pair, and the signal
    // carries its slot 4. The spy has to exist before this call, because it sees only signals sent
    // after it was made.
    window->selected_chCombo(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
    QCOMPARE(fx.manager()->editedChannel(0), 4);
    QCOMPARE(view(window)->property("stereo").toBool(), true);
    QCOMPARE(view(window)->property("target").toInt(), fx.manager()->effectUnitIndex(4));
    QVERIFY(fx.module(4)->editButton()->isChecked());
    QVERIFY(!fx.module(0)->editButton()->isChecked());
}

void TestEffectWindow::channelSelectorAndTitleShowNames()
{
    Effects fx;
    for (int slot : {1, 4, 5})
        fx.switchOn(slot);
    fx.link(4);
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    ChannelNames *names = fx.setup()->channelNames();
    // The names are given after the window has opened, so the selector and the title have to
    // follow changes while they are on show. Slots count from 0 here: renaming slot 5 changes the
    // second half of the pair "ANLG 5/6".
    names->rename(0, QStringLiteral("Kick"));
    names->rename(5, QStringLiteral("Keys R"));
    ComboBoxController *channels = window->channelSelector();
    QStringList texts;
    for (int i = 0; i < channels->count(); ++i)
        texts.append(channels->itemText(i));
    QCOMPARE(texts, (QStringList{"Kick", "ANLG 2", "ANLG 5/Keys R"}));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tonal Focus Blend Ch.Strip - Kick (ANLG 1)"));

    window->selected_chCombo(2);
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Tonal Focus Blend Ch.Strip - ANLG 5/Keys R (ANLG 5/6)"));
    // The title adds a name only while the edited channel has one. With slot 5 reset, neither half
    // of the pair is named and the plain title returns; slot 0 is still called Kick but is not
    // being edited.
    names->resetName(5);
    QCOMPARE(channels->itemText(2), QStringLiteral("ANLG 5/6"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tonal Focus Blend Ch.Strip"));
}

void TestEffectWindow::reverbTypeSwitchesPanel_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // The expected value is the type after the event. A window starts with type 0, so the rows
    // with values it does not know expect 0, meaning that the first panel stays.
    QTest::newRow("room") << 1 << 1;
    QTest::newRow("plate") << 2 << 2;
    QTest::newRow("3 changes nothing") << 3 << 0;
    QTest::newRow("-1 changes nothing") << -1 << 0;
}

void TestEffectWindow::reverbTypeSwitchesPanel()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    Effects fx;
    auto window = std::make_unique<EffectWindow>(fx.setup(), fx.api(), EffectWindow::kReverb, 0, 0,
                                                 30, kMainRect, TEST_FX_DIR);
    QCOMPARE(window->windowTitle(), QStringLiteral("ORB-Z"));
    QCOMPARE(view(window.get())->objectName(), QStringLiteral("TestReverbView0"));
    QVERIFY(!window->channelSelector()->isEnabled());
    // A guarded pointer, because switching may either delete the old panel or merely hide it. It
    // turns null in the first case, and the check at the end allows both.
    const QPointer<QWidget> hall = view(window.get());

    // As the device reports it.
    QCoreApplication::postEvent(window.get(), new FxEvent(ParamId::kReverbType, 0, value));
    // A posted event waits in the queue until the event loop runs, so the window reacts here and
    // not at the call above. The queue owns the event, which is why it was made with new and is
    // not deleted.
    settle();
    QCOMPARE(window->reverbType(), expected);
    QCOMPARE(view(window.get())->objectName(), QStringLiteral("TestReverbView%1").arg(expected));
    QVERIFY(view(window.get())->isVisible());
    // For a value that changes nothing, the panel must be the same object as before; a new panel
    // of the same kind would have lost its settings.
    if (expected == 0)
        QCOMPARE(view(window.get()), hall);
    else
        QVERIFY(!hall || hall->isHidden());
}

void TestEffectWindow::dropsAcceptOnlyPresetFiles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    // The first file of the drop decides: a preset followed by a text file is taken, the reverse
    // order is not. A folder or a missing file is refused even though its name ends correctly.
    QTest::newRow("preset") << QStringList{"Drop.plxpreset"} << true;
    QTest::newRow("preset in capitals") << QStringList{"DROP.PLXPRESET"} << true;
    QTest::newRow("preset first of two") << QStringList{"Drop.plxpreset", "notes.txt"} << true;
    QTest::newRow("other extension") << QStringList{"notes.txt"} << false;
    QTest::newRow("preset second") << QStringList{"notes.txt", "Drop.plxpreset"} << false;
    QTest::newRow("folder") << QStringList{"Folder.plxpreset"} << false;
    QTest::newRow("missing file") << QStringList{"Missing.plxpreset"} << false;
}

void TestEffectWindow::dropsAcceptOnlyPresetFiles()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    m_ui->saveAnswers = {m_dir->filePath(QStringLiteral("Drop.plxpreset"))};
    view(window)->setProperty("knob", 11);
    window->fileSave();
    // The copy in capitals is a file of its own beside the first, so that the row with capitals
    // has something to load. It holds the same preset, with the knob at 11.
    QFile::copy(m_dir->filePath(QStringLiteral("Drop.plxpreset")),
                m_dir->filePath(QStringLiteral("DROP.PLXPRESET")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Folder.plxpreset")));
    QFile notes(m_dir->filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    // Away from the saved 11, so the knob tells afterwards whether the drop loaded the file (11)
    // or was ignored (1).
    view(window)->setProperty("knob", 1);

    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls.append(QUrl::fromLocalFile(m_dir->filePath(name)));
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(50, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    // Sent even when the drag was refused on entering. A real drag would then bring no drop, but
    // here the drop handler has to make the same decision by itself, and quietly: a refused drop
    // gives no warning.
    QDropEvent drop(QPointF(50, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QCOMPARE(view(window)->property("knob").toInt(), accepted ? 11 : 1);
    QVERIFY(m_ui->warnings.isEmpty());
}

void TestEffectWindow::defaultPosition_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("expected");
    // The editor opens directly under the main window: the bottom edge is 700, so y is 701. The
    // channel strip also lines up with its left edge at 100.
    QTest::newRow("channel strip") << int(EffectWindow::kChannelStrip) << QPoint(100, 701);
    QTest::newRow("reverb") << int(EffectWindow::kReverb) << QPoint(488, 701);
}

void TestEffectWindow::defaultPosition()
{
    QFETCH(int, kind);
    QFETCH(QPoint, expected);
    QCOMPARE(EffectWindow::defaultPosition(kind, kMainRect), expected);
}

void TestEffectWindow::screenThatFits_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<int>("expected");
    const QSize window(421, 336);
    Q_UNUSED(window);
    // With a height of 336 the window reaches down to 701 + 336 = 1037. That fits into 1080 rows
    // but not into the 768 of the next row, and of the two areas after that only the second, with
    // 1100 rows, is tall enough. The result is the position in the list, or -1 for none.
    QTest::newRow("full HD") << QPoint(100, 701) << QList<QRect>{QRect(0, 0, 1920, 1080)} << 0;
    QTest::newRow("too low on 1024x768")
        << QPoint(100, 701) << QList<QRect>{QRect(0, 0, 1024, 768)} << -1;
    QTest::newRow("second screen")
        << QPoint(100, 701) << QList<QRect>{QRect(0, 0, 1024, 768), QRect(0, 0, 1280, 1100)} << 1;
    // The right edge is the area's last column: x + width may reach it.
    QTest::newRow("touching the last column")
        << QPoint(1919 - 421, 0) << QList<QRect>{QRect(0, 0, 1920, 1080)} << 0;
    // Here x is 1499, and 1499 + 421 = 1920 is one more than the last column, 1919. The row before
    // starts at 1498 and ends at exactly 1919.
    QTest::newRow("one beyond") << QPoint(1920 - 421, 0) << QList<QRect>{QRect(0, 0, 1920, 1080)}
                                << -1;
    QTest::newRow("left of the area")
        << QPoint(-1, 10) << QList<QRect>{QRect(0, 0, 1920, 1080)} << -1;
    // Coordinates left of the first screen are negative: the window spans from -1500 to -1079,
    // inside the second area, which runs from -1920 to -1. A negative x is therefore no reason by
    // itself to reject a position.
    QTest::newRow("screen to the left")
        << QPoint(-1500, 10) << QList<QRect>{QRect(0, 0, 1920, 1080), QRect(-1920, 0, 1920, 1080)}
        << 1;
    QTest::newRow("no screens") << QPoint(0, 0) << QList<QRect>{} << -1;
}

void TestEffectWindow::screenThatFits()
{
    QFETCH(QPoint, pos);
    QFETCH(QList<QRect>, areas);
    QFETCH(int, expected);
    QCOMPARE(EffectWindow::screenThatFits(pos, QSize(421, 336), areas), expected);
}

void TestEffectWindow::positionIsRemembered()
{
    Effects fx;
    {
        // Written before the window is created, since the stored position is looked up on opening.
        // The block ends the settings object's life before the window reads the values.
        MySettings settings;
        settings.setValue(QStringLiteral("FX/FX0/x"), 30);
        settings.setValue(QStringLiteral("FX/FX0/y"), 40);
    }
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    QCOMPARE(window->pos(), QPoint(30, 40));
    window->move(50, 60);
    window->clicked_closeButton();
    // The close button need not delete the window at once, so the test waits until it is gone
    // before it reads what was stored.
    QTRY_VERIFY(Effects::windows().isEmpty());
    MySettings settings;
    QCOMPARE(settings.value(QStringLiteral("FX/FX0/x")).toInt(), 50);
    QCOMPARE(settings.value(QStringLiteral("FX/FX0/y")).toInt(), 60);
    QCOMPARE(fx.setup()->sceneMemory()->settingValues().fxWindowPositions.value(0), QPoint(50, 60));

    auto *reverb = new EffectWindow(fx.setup(), fx.api(), EffectWindow::kReverb, 0, 0, 30,
                                    kMainRect, TEST_FX_DIR);
    // This window is deleted without being closed first, and its position must be stored all the
    // same. It has its own key, ORBZ, and its own field in the scene memory, so the two kinds of
    // editor do not overwrite each other's place.
    reverb->move(70, 80);
    delete reverb;
    QCOMPARE(settings.value(QStringLiteral("FX/ORBZ/x")).toInt(), 70);
    QCOMPARE(fx.setup()->sceneMemory()->settingValues().reverbWindowPos, QPoint(70, 80));
}

void TestEffectWindow::driverIsHeldWhileTheWindowIsOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("channel strip") << int(EffectWindow::kChannelStrip);
    QTest::newRow("reverb") << int(EffectWindow::kReverb);
}

void TestEffectWindow::driverIsHeldWhileTheWindowIsOpen()
{
    QFETCH(int, kind);
    Effects fx;
    // Stands between the window and the test device and records what passes. It is declared before
    // the window is made and outlives it, so calls made while the window is being destroyed are
    // counted as well.
    RecordingDevice driver(fx.device());
    auto *window = new EffectWindow(fx.setup(), &driver, kind, 0, 0, 0, kMainRect, TEST_FX_DIR);
    QVERIFY(window->currentPlugin());
    QCOMPARE(driver.references(), 1);
    // The filter looks for the text anywhere in an entry but minds the case, so "Unadvise " with
    // its small a is not counted here. The number must be above zero, or the comparison at the end
    // would hold for a window that observes nothing.
    const qsizetype advised = driver.calls().filter(QStringLiteral("Advise ")).size();
    QVERIFY(advised > 0);
    delete window;
    QCOMPARE(driver.references(), 0);
    // Every observer it advised was taken back.
    QCOMPARE(driver.calls().filter(QStringLiteral("Unadvise ")).size(), advised);
}

void TestEffectWindow::samplingRateReachesPlugin_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("channel strip") << int(EffectWindow::kChannelStrip);
    QTest::newRow("reverb") << int(EffectWindow::kReverb);
}

// Both windows hand their plug-in the device's rate, and follow its changes.
void TestEffectWindow::samplingRateReachesPlugin()
{
    QFETCH(int, kind);
    Effects fx;
    fx.device()->setRate(44100);
    auto window =
        std::make_unique<EffectWindow>(fx.setup(), fx.api(), kind, 0, 0, 0, kMainRect, TEST_FX_DIR);
    QVERIFY(view(window.get()));
    QCOMPARE(view(window.get())->property("sampleRate").toInt(), 44100);
    fx.device()->setRate(96000);
    // The device already runs at the new rate when the setup is told. The call carries 3 here and
    // 1 below, while the plug-in must receive the rate in hertz that was set on the device.
    fx.setup()->setSamplingFrequency(3);
    QCOMPARE(view(window.get())->property("sampleRate").toInt(), 96000);
    fx.device()->setRate(48000);
    fx.setup()->setSamplingFrequency(1);
    QCOMPARE(view(window.get())->property("sampleRate").toInt(), 48000);
}

// Without a device interface to ask (no setup state), the window hands the
// rate the driver and the plug-ins start from.
void TestEffectWindow::rateWithoutDeviceIsTheDriversDefault()
{
    Effects fx;
    // Deliberately not the default: a window that got its rate from the device in spite of the
    // missing setup would show 96000 instead of 48000.
    fx.device()->setRate(96000);
    for (const int kind : {int(EffectWindow::kChannelStrip), int(EffectWindow::kReverb)}) {
        EffectWindow window(nullptr, fx.api(), kind, 0, 0, 0, kMainRect, TEST_FX_DIR);
        QVERIFY(view(&window));
        QCOMPARE(view(&window)->property("sampleRate").toInt(), kKXEffectDefaultSampleRate);
        window.samplingFrequencyChanged();
        QCOMPARE(view(&window)->property("sampleRate").toInt(), kKXEffectDefaultSampleRate);
    }
    QCOMPARE(kKXEffectDefaultSampleRate, 48000);
}

void TestEffectWindow::fileMenuOffersOpenAndSave_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("menu button") << false;
    QTest::newRow("Alt+F") << true;
}

void TestEffectWindow::fileMenuOffersOpenAndSave()
{
    QFETCH(bool, byKey);
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QStringList texts;
    QPoint shownAt;
    // Queued before the menu is opened, because the menu runs its own event loop and the call that
    // opens it returns only once it has closed. The timer fires inside that loop, notes the
    // entries and the position, and closes the menu; without it the test would hang. If no menu is
    // open by then, the texts stay empty and the comparison fails.
    QTimer::singleShot(0, window, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                texts.append(action->text());
            shownAt = menu->pos();
            menu->close();
        }
    });
    if (byKey)
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    else
        window->clicked_menuButton();
    // The part after the tab is what a menu shows in its shortcut column. The keys themselves are
    // pressed further down, in the row that uses the keyboard.
    QCOMPARE(texts, (QStringList{"&Open\tCtrl+O", "&Save\tCtrl+S"}));
    QCOMPARE(shownAt, window->mapToGlobal(QPoint(66, 25)));
    if (!byKey)
        return;
    // The two entries' keys work on the window itself.
    window->activateWindow();
    // Shortcuts go to the active window, and the menu has just held the keyboard, so the test
    // waits until the window has it back. No answers are scripted, so both dialogs count as
    // cancelled; that they were opened is what is checked.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_ui->saveDialogs.size(), 1);
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(m_ui->openDialogs.size(), 1);
}

void TestEffectWindow::draggingMovesTheWindow()
{
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    window->move(40, 50);
    // A press on the tool bar outside its controls, then a move with the
    // button held: the window follows the pointer.
    const QPoint grab(480, 28);
    // With the window at (40, 50), the point (480, 28) lies at (520, 78) on the screen, inside the
    // 32 pixel tool bar. The pointer then goes to (545, 113), a step of (25, 35), which takes the
    // window to (65, 85).
    const QPoint start = window->mapToGlobal(grab);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grab), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    const QPoint to = start + QPoint(25, 35);
    QMouseEvent drag(QEvent::MouseMove, QPointF(window->mapFromGlobal(to)), QPointF(to),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drag);
    QCOMPARE(window->pos(), QPoint(65, 85));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(grab), QPointF(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    // Released: moves no longer drag it.
    const QPoint later = to + QPoint(50, 50);
    // A move event names no button that caused it; the buttons held are passed separately. Here
    // none is held, unlike in the drag above, so the window must stay even though the pointer goes
    // on.
    QMouseEvent hover(QEvent::MouseMove, QPointF(window->mapFromGlobal(later)), QPointF(later),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &hover);
    QCOMPARE(window->pos(), QPoint(65, 85));

    // Dragged up past the top of the screen: the tool bar stops there.
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(grab), QPointF(window->mapToGlobal(grab)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &again);
    // From y = 85 the drag would take the window to y = -315. It stops at the top of the available
    // area, while x stays at 65, so each direction is limited by itself.
    const QPoint high = window->mapToGlobal(grab) - QPoint(0, 400);
    QMouseEvent up(QEvent::MouseMove, QPointF(window->mapFromGlobal(high)), QPointF(high),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &up);
    QCOMPARE(window->pos(), QPoint(65, window->screen()->availableGeometry().top()));
}

void TestEffectWindow::toolBarStaysOnTheScreen_data()
{
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QPoint>("expected");
    const QList<QRect> hd{QRect(0, 0, 1920, 1080)};
    QTest::newRow("inside") << QPoint(300, 200) << hd << QPoint(300, 200);
    QTest::newRow("above the top") << QPoint(300, -40) << hd << QPoint(300, 0);
    // The bar is 32 pixels high, so the lowest place is 1080 - 32 = 1048. Only the bar counts: in
    // the next row, at y = 900, the window's body reaches 1236, far below the screen, and nothing
    // is corrected.
    QTest::newRow("tool bar below the bottom") << QPoint(300, 1060) << hd << QPoint(300, 1048);
    QTest::newRow("body below the bottom is fine") << QPoint(300, 900) << hd << QPoint(300, 900);
    QTest::newRow("past the left edge") << QPoint(-200, 100) << hd << QPoint(0, 100);
    // The whole width of the bar must stay on the screen: 1920 - 421 = 1499 is the farthest x at
    // which its right end still fits.
    QTest::newRow("past the right edge") << QPoint(1700, 100) << hd << QPoint(1920 - 421, 100);
    // A panel at the top of the screen: the available area starts below it.
    QTest::newRow("under a top panel")
        << QPoint(300, 5) << QList<QRect>{QRect(0, 28, 1920, 1052)} << QPoint(300, 28);
    // Two screens side by side: the one nearest to where the bar would be.
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 1024)};
    // At (2500, 100) the bar lies 100 pixels above the second area and several hundred to the
    // right of the first, so the second is the nearer one and y becomes its top, 200. Limiting it
    // to the first screen would pull the window back across the gap.
    QTest::newRow("second screen") << QPoint(2500, 100) << two << QPoint(2500, 200);
    // Without an area there is nothing to hold the window to, so the wanted position comes back
    // unchanged.
    QTest::newRow("no screens") << QPoint(-50, -50) << QList<QRect>{} << QPoint(-50, -50);
}

// However far a frameless window is dragged (effect windows, the main window
// and the skinned dialogs drag alike), its tool bar stays whole on a screen.
void TestEffectWindow::toolBarStaysOnTheScreen()
{
    QFETCH(QPoint, wanted);
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowDrag::barOnScreen(wanted, QSize(421, 336), areas), expected);
}

void TestEffectWindow::graphsTakeNoWindowDrag_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("graph");
    QTest::newRow("EQ curve") << int(EffectWindow::kChannelStrip) << "eqCurve";
    QTest::newRow("dynamics curve") << int(EffectWindow::kChannelStrip) << "dynamicsCurve";
    QTest::newRow("reverb decay") << int(EffectWindow::kReverb) << "decay";
}

// With the project's plug-ins: a drag that starts on a graph of the panel
// leaves the window where it is (the graph's drag is the graph's own).
void TestEffectWindow::graphsTakeNoWindowDrag()
{
    QFETCH(int, kind);
    QFETCH(QString, graph);
    Effects fx;
    // The folder comes from the environment, so KX460_BIN_DIR has to be set when the tests are
    // run. If it is not, the path becomes just "/fx", no plug-in is found there, and the next
    // check is where the test fails.
    EffectWindow window(fx.setup(), fx.api(), kind, 0, 0, 0, kMainRect,
                        qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/fx"));
    QVERIFY(view(&window));
    window.move(40, 50);
    auto *target = view(&window)->findChild<QWidget *>(graph);
    QVERIFY2(target, qPrintable(graph));
    const QPoint grab = target->rect().center();
    const QPoint start = target->mapToGlobal(grab);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grab), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Sent to the graph itself. Qt passes a mouse press that a widget ignores on to its parent, so
    // a graph that does not accept the press would let it reach the window, and the move after it
    // would drag the window to (65, 85).
    QApplication::sendEvent(target, &press);
    const QPoint to = start + QPoint(25, 35);
    QMouseEvent drag(QEvent::MouseMove, QPointF(target->mapFromGlobal(to)), QPointF(to),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drag);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(target->mapFromGlobal(to)), QPointF(to),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QCOMPARE(window.pos(), QPoint(40, 50));
}

// The editor minimised by its own key, the user presses E on another strip:
// the same window comes back, on that channel.
void TestEffectWindow::editButtonBringsBackAMinimizedEditor()
{
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    fx.switchOn(1);
    window->clicked_minimizeButton();
    settle();
    QVERIFY(window->isMinimized());
    click(fx.module(1)->editButton());
    settle();
    // The pointer is compared, so a second editor beside the minimised one would be noticed. The
    // window must both change its channel and leave the minimised state; raising it alone would
    // not do the latter.
    QCOMPARE(fx.channelWindow(), window);
    QCOMPARE(window->currentChannel(), 1);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
}

// Both editors are transient for the main window (the window manager keeps
// them above it) and modal for nothing: the main window stays usable.
void TestEffectWindow::editorsStayAboveTheMainWindow()
{
    Effects fx;
    // Shown first, because a widget has a window handle only once its native window exists, and
    // that handle is what the editors' transient parent is compared with.
    fx.mainWidget()->show();
    QVERIFY(QTest::qWaitForWindowExposed(fx.mainWidget()));
    EffectWindow *channel = openChannelWindow(fx, 0);
    QVERIFY(channel);
    fx.setup()->masterEffectManager()->slotMasterEffectStateChanged(
        MasterEffectManager::kReverbChannel, 2);
    settle();
    // The manager hands the editor out as a more general type, so the cast is checked at run time.
    // It gives null both when no editor was opened and when it is something else.
    auto *reverb = dynamic_cast<EffectWindow *>(fx.setup()->masterEffectManager()->editor());
    QVERIFY(reverb);
    for (EffectWindow *window : {channel, reverb}) {
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->transientParent(), fx.mainWidget()->windowHandle());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QVERIFY(!window->isModal());
    }
    // A click on the main window reaches it while the editors are open.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestEffectWindow::presetListIsSkinned_data()
{
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("rows");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("ten") << 10 << 10;
    // The list grows with its entries up to ten rows and scrolls beyond that, so fourteen presets
    // give the same height as ten.
    QTest::newRow("fourteen, scrolling") << 14 << 10;
}

// The preset list opens dark like the strips' lists: as tall as its rows, so
// that no light frame shows under a short list.
void TestEffectWindow::presetListIsSkinned()
{
    QFETCH(int, presets);
    QFETCH(int, rows);
    Effects fx;
    EffectWindow *window = openChannelWindow(fx, 0);
    QVERIFY(window);
    CustomComboBoxController *list = window->presetSelector();
    list->clear();
    for (int i = 0; i < presets; ++i)
        list->addItem(QStringLiteral("Preset %1").arg(i), false, QString());
    list->setCurrentIndex(0, false);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    // The list frame need not exist as soon as the click returns, so the test waits for it. The
    // window was made active first, since an open list could close again when the activation
    // changes.
    QTRY_VERIFY(list->listFrame());
    ComboBoxListFrame *frame = list->listFrame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // For three presets this is three row pitches plus 2 pixels. A frame of a fixed height for ten
    // rows would pass in the last two data rows but not with one or three presets.
    QCOMPARE(frame->height(), rows * list->rowPitch() + 2);

    const QImage image = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Counts the pixels whose grey value, from 0 to 255, is above 150. An unpainted, light
    // remainder under a short list would be counted with its whole area.
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 150)
                ++light;
    // Borders, row gaps, text and the scroll bar: a small part of the list.
    const double share = double(light) / (image.width() * image.height());
    // A share is used so that one limit serves short and long lists alike: fewer than a quarter of
    // the pixels may be light, say under 5000 in a list of 200 x 100. The share is printed on
    // failure to show by how much it missed.
    QVERIFY2(share < 0.25, qPrintable(QString::number(share)));
    frame->close();
}

void TestEffectWindow::closeWaitsForTheWindowsDialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("dialog"); // which dialog the close arrives at, from 1
    QTest::newRow("save dialog") << "save" << 1;
    // The save dialog comes first and the question second, so the close arrives with a file name
    // already chosen. The damaged preset works the same way: the open dialog is 1 and the warning
    // is 2.
    QTest::newRow("overwrite question") << "overwrite" << 2;
    QTest::newRow("open dialog") << "open" << 1;
    QTest::newRow("warning of a damaged preset") << "damaged" << 2;
    QTest::newRow("file menu") << "menu" << 1;
}

// Another program takes the device while the editor runs a dialog (a dialog
// is the window's child): the window stays until the dialog has returned,
// then closes without going on with what the dialog was asked for.
void TestEffectWindow::closeWaitsForTheWindowsDialog()
{
    QFETCH(QString, action);
    QFETCH(int, dialog);
    Effects fx;
    EffectWindow *opened = openChannelWindow(fx, 0);
    QVERIFY(opened);
    // Turns null when the window is deleted, so the test can ask whether it still exists without
    // touching freed memory.
    QPointer<EffectWindow> window(opened);
    auto ui = std::make_shared<InterruptedFileUi>();
    window->setFileUi(ui);
    const QString path = m_dir->filePath(QStringLiteral("Late.plxpreset"));
    const QByteArray before("older");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    int dialogs = 0;
    bool aliveInDialog = false;
    // Called at every dialog but acts only at the chosen one. There it requests the close and lets
    // events run, which would give a deletion made too early the chance to happen; only then does
    // it note whether the window is still alive.
    const auto closeMeanwhile = [&] {
        if (++dialogs != dialog)
            return;
        fx.manager()->requestCloseEditors();
        runNestedLoop();
        aliveInDialog = !window.isNull();
    };
    ui->meanwhile = closeMeanwhile;
    ui->saveAnswers = {path};
    ui->openAnswers = {path};
    // Every answer is one that lets the action go ahead. If the window carried on after the close
    // request, the Yes would replace "older" by a preset, which the comparison of the file's
    // contents would show.
    ui->yesNoAnswers = {true};

    if (action == "save" || action == "overwrite") {
        window->fileSave();
    } else if (action == "open" || action == "damaged") {
        if (action == "damaged") {
            const QString broken = m_dir->filePath(QStringLiteral("Broken.plxpreset"));
            QFile file(broken);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PLX3 but nothing after it");
            file.close();
            ui->openAnswers = {broken};
        }
        window->fileOpen();
    } else {
        // The menu does not go through the scripted user, so a timer brings the interruption while
        // the menu's loop is running. The menu is closed afterwards, or clicked_menuButton() would
        // not return.
        QTimer::singleShot(0, window, [&] {
            closeMeanwhile();
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
        });
        window->clicked_menuButton();
    }
    QVERIFY(aliveInDialog);
    // No further dialog may follow the one at which the close arrived. In the open row, for
    // example, going on would read "older" as a preset, and its warning would be a second dialog.
    QCOMPARE(dialogs, dialog);
    QCOMPARE(contents(path), before);
    // Checked without waiting: once the call that ran the dialog has returned, the window must
    // already be deleted, and the manager must have forgotten its editor and its channel, with the
    // strip's button up again.
    QVERIFY(Effects::windows().isEmpty());
    QVERIFY(window.isNull());
    QCOMPARE(fx.manager()->editor(0), nullptr);
    QCOMPARE(fx.manager()->editedChannel(0), -1);
    QVERIFY(!fx.module(0)->editButton()->isChecked());
}

// Supplies main(), which creates the application object before any test runs; widgets cannot be
// created without one.
QTEST_MAIN(TestEffectWindow)
#include "tst_effectwindow.moc"

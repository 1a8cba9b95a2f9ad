/*
 * Builds the strip with the scene selector, the view buttons and the file, store and help buttons,
 * and turns clicks, shortcuts and menu entries into calls on the scene memory, the setup data and
 * the manual. Many commands first ask commandsOpen(), which reads the scene list's enabled state;
 * updateSceneControls() derives that state from the blind mask and the running store timer.
 * Changes to the scenes come back to the display through slotUpdateSceneList(). The path of the
 * last file opened or saved decides what a save suggests and whether changes count as untitled.
 */
#include "app/ToolArea.h"

#include "app/DocumentLauncher.h"
#include "app/FamilySettings.h"
#include "app/HelpMenu.h"
#include "app/HelpViewer.h"
#include "app/MyMessageBox.h"
#include "app/SharedFonts.h"
#include "controls/AccessibleGroup.h"
#include "controls/ButtonGroup.h"
#include "controls/CMenuStyle.h"
#include "controls/ComboBoxController.h"
#include "controls/LabelController.h"
#include "controls/MenuKeyboard.h"
#include "controls/PushButtonController.h"
#include "controls/ToggleButtonController.h"
#include "device/SetupData.h"
#include "effects/EffectWindow.h"
#include "history/HistoryController.h"
#include "history/SceneChangedMark.h"
#include "scenes/ImportSceneDlg.h"
#include "scenes/SceneMemory.h"
#include "scenes/SceneStoreDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

namespace {

constexpr int kAreaWidth = 991;
constexpr int kAreaHeight = 29;
// The help button's x position for display sizes 0, 1 and 2, indexed through sizeClass().
constexpr int kHelpX[] = {761, 863, 965};
constexpr int kButtonY = 3;
const QPoint kMenuPosition(66, 23);
const char kManualName[] = "KX460_OperationManual.pdf";

// Asked by the slots that lock and unlock controls; while it is false they return without changing
// anything.
bool driverInUse()
{
    return FamilySettings::useDriver() != 0;
}

// Keeps the index inside kHelpX: 2 stays 2, while -1 or 3 becomes 0.
int sizeClass(int dispSize)
{
    return dispSize >= 0 && dispSize <= 2 ? dispSize : 0;
}

} // namespace

ToolArea::ToolArea(QWidget *parent, SetupData *setupData)
    : BaseArea(parent, setupData), m_manualPath(defaultManualPath())
{
    setObjectName(QStringLiteral("ToolArea"));
    AccessibleGroup::mark(this, tr("Tool area"));
    setGeometry(0, 0, kAreaWidth, kAreaHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_backLarge.load(QStringLiteral(":/images/kx_back_460_top_l.png"));
    m_backMedium.load(QStringLiteral(":/images/kx_back_460_top_m.png"));
    m_backSmall.load(QStringLiteral(":/images/kx_back_460_top_s.png"));

    createButtons();
    createSceneSelector();
    // Called directly because the signal connected below reports only later changes. The help
    // button must exist by now, so this follows createButtons().
    slotChangeDispSize(setupData ? setupData->dispSize() : 0);
    connectAll();
    createShortcuts();
    HelpMenu::attach(this);

    // The timer is also the busy flag: isBusy() asks whether it is running, so no separate state
    // has to be kept in step with it.
    m_storeTimer = new QTimer(this);
    m_storeTimer->setObjectName(QStringLiteral("StoreTimer"));
    m_storeTimer->setSingleShot(true);
    m_storeTimer->setInterval(kStoreTimeoutMs);
    connect(m_storeTimer, &QTimer::timeout, this, &ToolArea::finishStore);

    // QWidget::setStyle() does not take ownership, so the style is given this widget as its parent
    // and is shared by each file menu opened later.
    m_menuStyle = new CMenuStyle;
    m_menuStyle->setParent(this);
    m_documentLauncher = new DocumentLauncher(this);
    connect(m_documentLauncher, &DocumentLauncher::finished, this,
            [this](const QString &path, bool opened) {
                if (!opened)
                    showManualFailure(path);
            });
    // No PDF viewer on this desktop: the same manual, inside the editor.
    connect(m_documentLauncher, &DocumentLauncher::noApplication, this,
            [this] { showManualChapter(chapterForActiveWindow()); });
}

ToolArea::~ToolArea() = default;

void ToolArea::createButtons()
{
    const auto makeButton = [this](const QPoint &pos, const char *image, const char *name,
                                   const QString &tip) {
        auto *button = new PushButtonController(this, pos, QString::fromLatin1(image), true);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        return button;
    };
    m_closeButton =
        makeButton({6, kButtonY}, ":/images/kx_btn_close.png", "CloseButton", tr("Close"));
    m_minimizeButton =
        makeButton({25, kButtonY}, ":/images/kx_btn_minimum.png", "MinimizeButton", tr("Minimize"));
    m_fileButton = makeButton({65, kButtonY}, ":/images/kx_btn_file.png", "FileButton", tr("File"));
    m_storeButton =
        makeButton({264, kButtonY}, ":/images/kx_btn_store.png", "StoreButton", tr("Store Scene"));
    m_helpButton =
        makeButton({kHelpX[0], kButtonY}, ":/images/kx_btn_question.png", "HelpButton", tr("Help"));

    // The order of the rows gives the view numbers used by selectView() and setViewType(): 0
    // mixer, 1 meter, 2 setup, 3 about. Moving a row changes what the shortcuts select. QT_TR_NOOP
    // only marks the tips for translation; tr() translates them in the loop.
    struct View {
        int x;
        const char *image;
        const char *name;
        const char *tip;
    };
    static const View kViews[kViewButtons] = {
        {369, ":/images/kx_btn_top_mix.png", "MixerViewButton", QT_TR_NOOP("Mixer")},
        {404, ":/images/kx_btn_meter.png", "MeterViewButton", QT_TR_NOOP("Meter")},
        {439, ":/images/kx_btn_setting.png", "SetupViewButton", QT_TR_NOOP("Setup")},
        {474, ":/images/kx_btn_info.png", "AboutViewButton", QT_TR_NOOP("About")},
    };
    m_viewGroup = new ButtonGroup(this);
    for (const View &view : kViews) {
        auto *button = new ToggleButtonController(this, QPoint(view.x, 6),
                                                  QString::fromLatin1(view.image), true);
        button->setObjectName(QString::fromLatin1(view.name));
        button->setToolTip(tr(view.tip));
        m_viewGroup->addButton(button);
    }
    // The mixer view is current before anything listens.
    m_viewGroup->selectIndex(0);
}

void ToolArea::createSceneSelector()
{
    m_sceneNumber = new LabelController(this, QRect(85, kButtonY, 30, 20));
    m_sceneNumber->setObjectName(QStringLiteral("SceneNumber"));
    m_sceneNumber->setAccessibleName(tr("Scene number"));
    m_sceneNumber->setTextColour(Qt::white);
    m_sceneNumber->setBackgroundColour(Qt::black);
    m_sceneNumber->setAlignment(Qt::AlignCenter);
    m_sceneNumber->setFont(SharedFonts::bold10());
    new SceneChangedMark(m_sceneNumber, setupData());

    m_sceneList = new ComboBoxController(
        this, QRect(115, kButtonY, 149, 20), QPoint(129, 0),
        QStringLiteral(":/images/kx_btn_pulldown.png"), QSize(187, 355), QPoint(6, 10),
        QStringLiteral(":/images/iom_bak_textbox_pulldown.png"),
        QRect(QPoint(6, 10), QPoint(26, 24)), QRect(QPoint(29, 10), QPoint(194, 24)), 1, true);
    m_sceneList->setObjectName(QStringLiteral("SceneList"));
    m_sceneList->setAccessibleName(tr("Scene"));
    MenuColours &colours = m_sceneList->colours();
    colours.background = Qt::black;
    colours.text = Qt::white;
    colours.disabledText = Qt::white;
    colours.itemText = QColor(153, 153, 153);
    colours.highlightedText = Qt::white;
    m_sceneList->setListBackgroundImage(QStringLiteral(":/images/kx_back_pulldown.png"));
    m_sceneList->setFont(SharedFonts::bold10());
    m_sceneList->setEditable(true);
    m_sceneList->setEditorMaxLength(16);
    m_sceneList->setListOffset(QPoint(-35, 5));
    m_sceneList->setFirstItemNumber(0);

    SceneMemory *scenes = sceneMemory();
    // A row is added for each scene even without a scene memory, so the rows exist whatever is
    // there to name them. Row 0 gets its name here, as the refresh in slotUpdateSceneList() starts
    // at row 1.
    for (int i = 0; i < kSceneItems; ++i)
        m_sceneList->addItem(scenes ? scenes->sceneName(i) : QString());
    // What the scene memory holds now: the current scene, its name and number.
    slotUpdateSceneList();
}

void ToolArea::connectAll()
{
    // The clicked signal is overloaded; qOverload<>() picks the form without arguments, which fits
    // these slots.
    connect(m_closeButton, qOverload<>(&PushButtonController::clicked), this,
            &ToolArea::slotCloseButtonClicked);
    connect(m_minimizeButton, qOverload<>(&PushButtonController::clicked), this,
            &ToolArea::slotMinimizeButtonClicked);
    connect(m_fileButton, qOverload<>(&PushButtonController::clicked), this,
            &ToolArea::slotMenuButtonClicked);
    connect(m_storeButton, qOverload<>(&PushButtonController::clicked), this,
            &ToolArea::slotSceneStoreButtonClicked);
    connect(m_helpButton, qOverload<>(&PushButtonController::clicked), this,
            &ToolArea::slotQuestionButtonClicked);
    connect(m_viewGroup, &ButtonGroup::buttonChanged, this, &ToolArea::slotViewButtonChanged);
    connect(m_sceneList, &ComboBoxController::selected, this, &ToolArea::slotSceneListSelected);
    connect(m_sceneList, &ComboBoxController::editTextChanged, this,
            &ToolArea::slotSceneNameEditTextChanged);
    // Without setup data the strip still works as a plain widget, but no blind or size change
    // reaches it.
    if (SetupData *setup = setupData()) {
        connect(setup, &SetupData::blindEnabled, this, &ToolArea::slotBlindEnabled);
        connect(setup, &SetupData::dispSizeChanged, this, &ToolArea::slotChangeDispSize);
    }
}

void ToolArea::createShortcuts()
{
    struct Binding {
        QKeyCombination keys;
        void (ToolArea::*slot)();
    };
    // These keys call the same slots as the buttons and menu entries, so the checks belong in the
    // slots: a shortcut can fire while the matching button is disabled.
    const Binding bindings[] = {
        {Qt::CTRL | Qt::Key_O, &ToolArea::slotFileOpen},
        {Qt::CTRL | Qt::Key_S, &ToolArea::slotFileSave},
        {Qt::CTRL | Qt::Key_I, &ToolArea::slotImportScene},
        {Qt::CTRL | Qt::Key_T, &ToolArea::slotSceneStoreButtonClicked},
        {Qt::CTRL | Qt::Key_L, &ToolArea::slotSceneListOpen},
        {Qt::ALT | Qt::Key_F, &ToolArea::slotMenuButtonClicked},
        {Qt::ALT | Qt::Key_M, &ToolArea::slotMixerViewSelected},
        {Qt::ALT | Qt::Key_L, &ToolArea::slotMeterViewSelected},
        {Qt::ALT | Qt::Key_S, &ToolArea::slotSetupViewSelected},
        {Qt::ALT | Qt::Key_A, &ToolArea::slotAboutViewSelected},
    };
    for (const Binding &binding : bindings) {
        auto *shortcut = new QShortcut(QKeySequence(binding.keys), this);
        connect(shortcut, &QShortcut::activated, this, binding.slot);
    }
    // Help answers in the effect windows and dialogs too.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, &ToolArea::slotContextHelp);
}

QString ToolArea::defaultManualPath()
{
    // The manual is looked for beside the executable. The application object must exist before
    // this is called, since applicationDirPath() depends on it.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kManualName);
}

void ToolArea::setStoreTimeout(int ms)
{
    // On a running timer QTimer starts the wait anew with this interval, so a change during a
    // store also moves that store's end.
    m_storeTimer->setInterval(ms);
}

bool ToolArea::isBusy() const
{
    return m_storeTimer->isActive();
}

ToggleButtonController *ToolArea::viewButton(int viewType) const
{
    return m_viewGroup->button(viewType);
}

SceneMemory *ToolArea::sceneMemory() const
{
    // Null when there is no setup data, so callers test the result before use. A non-null result
    // also proves that setupData() is non-null.
    return setupData() ? setupData()->sceneMemory() : nullptr;
}

bool ToolArea::commandsOpen() const
{
    // The list's enabled state stands for both locks, the blind mask and the store wait. Whatever
    // else disables the list closes these commands too.
    return m_sceneList->isEnabled();
}

void ToolArea::updateSceneControls()
{
    // Both conditions are read afresh on each call, so the two locks can end in either order: a
    // store that times out while the mask is on leaves the controls disabled.
    const bool usable = !m_masked && !isBusy();
    m_sceneList->setEnabled(usable);
    m_storeButton->setEnabled(usable);
}

void ToolArea::showSceneNumber(int scene)
{
    m_sceneNumber->setText(QStringLiteral("%1").arg(scene));
}

void ToolArea::paintEvent(QPaintEvent *event)
{
    BaseArea::paintEvent(event);
    // With no large picture nothing is drawn over the black background that the constructor set.
    if (m_backLarge.isNull())
        return;
    const int size = setupData() ? setupData()->dispSize() : 2;
    const QPixmap &back = size == 0 ? m_backSmall : size == 1 ? m_backMedium : m_backLarge;
    QPainter painter(this);
    painter.drawPixmap(0, 0, back);
}

// --- scenes ---

void ToolArea::slotUpdateSceneList()
{
    SceneMemory *scenes = sceneMemory();
    if (!scenes)
        return;
    for (int i = 1; i < kSceneItems; ++i)
        m_sceneList->setItemText(i, scenes->sceneName(i));
    const int current = scenes->currentScene();
    // The list is bound to nothing: selecting through the write path writes
    // nothing.
    m_sceneList->setCurrentIndex(current, true);
    // Row 0 is skipped by the loop above, so this line is what refreshes its name when it is the
    // current scene.
    m_sceneList->setItemText(current, scenes->sceneName(current));
    // A name can be edited only for a stored scene; the same rule is applied wherever the
    // selection changes.
    m_sceneList->setEditable(scenes->isStoredScene(current));
    m_sceneList->update();
    showSceneNumber(current);
}

// The selection ends in one of three ways: the scene is recalled and becomes current, an empty
// slot becomes current without a recall, or a warning appears and the list returns to the scene
// that was current before. The number and the editable state change at once and are put back in
// the last case.
void ToolArea::slotSceneListSelected(int index)
{
    SceneMemory *scenes = sceneMemory();
    if (!scenes)
        return;
    m_sceneList->setEditable(scenes->isStoredScene(index));
    showSceneNumber(index);

    if (scenes->recallScene(index)) {
        scenes->setCurrentScene(index);
        // The device reports the recall as it does a store.
        slotSendStoreSceneCommand();
        return;
    }
    // The range test comes first so that isSceneEmpty() is asked only about real slots. With
    // kSlots as the limit, an index equal to kSlots goes on to the warning.
    if (index >= 0 && index < SceneEntry::kSlots && scenes->isSceneEmpty(index, false)) {
        // An empty slot only becomes current.
        scenes->setCurrentScene(index);
        return;
    }
    MyMessageBox::warning(this, tr("Failed to recall scene"));
    // The scene memory's current scene was not touched by the failed recall, so it is the source
    // for restoring the list, the name and the number.
    const int current = scenes->currentScene();
    m_sceneList->setCurrentIndex(current, false);
    m_sceneList->setItemText(current, scenes->sceneName(current));
    m_sceneList->setEditable(scenes->isStoredScene(current));
    showSceneNumber(current);
}

void ToolArea::slotSceneNameEditTextChanged(const QString &text)
{
    // Typing renames the current scene in memory directly; there is no separate confirm step here.
    if (SceneMemory *scenes = sceneMemory())
        scenes->setSceneName(scenes->currentScene(), text);
}

void ToolArea::slotSceneListOpen()
{
    if (commandsOpen())
        m_sceneList->slotOpenPopup();
}

void ToolArea::slotSceneStoreButtonClicked()
{
    if (!commandsOpen() || !sceneMemory())
        return;
    auto *dialog = new SceneStoreDlg(setupData());
    m_sceneStoreDlg = dialog;
    // The signals are connected before the dialog runs, because runDialog() returns only after it
    // has closed and the scene list has to be updated while it is open.
    connect(dialog, &SceneStoreDlg::sceneStoreCompleted, this, &ToolArea::slotUpdateSceneList);
    connect(dialog, &SceneStoreDlg::sendStoreSceneCommand, this,
            &ToolArea::slotSendStoreSceneCommand);
    runDialog(m_sceneStoreDlg);
}

// Sends nothing itself; it starts the busy period that locks the scene list and the store button.
// It serves recalls as well as the store and import dialogs.
void ToolArea::slotSendStoreSceneCommand()
{
    if (!driverInUse())
        return;
    // A second request during the wait does not restart the timer, so repeated requests cannot
    // push the end back.
    if (!m_storeTimer->isActive())
        m_storeTimer->start();
    updateSceneControls();
}

void ToolArea::finishStore()
{
    if (!driverInUse())
        return;
    // After a timeout the single-shot timer has already stopped; the call matters when the store
    // is finished earlier, since updateSceneControls() would otherwise still find it busy.
    m_storeTimer->stop();
    updateSceneControls();
}

// --- file menu ---

void ToolArea::slotMenuButtonClicked()
{
    if (!commandsOpen())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FileMenu"));
    menu.setStyle(m_menuStyle);
    menu.setFont(SharedFonts::expanded8());
    // The sender is a QShortcut when Alt+F opened the menu and a button when it was clicked; the
    // result tells MenuKeyboard which of the two happened.
    MenuKeyboard::prepare(&menu, qobject_cast<QShortcut *>(sender()) != nullptr);
    // The text after the tab is only shown in the menu's key column. The key itself is bound in
    // createShortcuts(), so it works while no menu is open and is not bound twice.
    menu.addAction(tr("&Open") + QStringLiteral("\tCtrl+O"), this, &ToolArea::slotFileOpen);
    menu.addAction(tr("&Save") + QStringLiteral("\tCtrl+S"), this, &ToolArea::slotFileSave);
    menu.addSeparator();
    menu.addAction(tr("&Import Scene") + QStringLiteral("\tCtrl+I"), this,
                   &ToolArea::slotImportScene);
    menu.addSeparator();
    menu.addAction(tr("Initialize &All Scenes"), this, &ToolArea::slotInitializeScene);
    if (HistoryController *history = HistoryController::of(this)) {
        menu.addSeparator();
        history->addEntries(&menu, true);
    }
    menu.exec(mapToGlobal(kMenuPosition));
}

void ToolArea::slotFileOpen()
{
    if (!commandsOpen())
        return;
    SceneMemory *scenes = sceneMemory();
    // Cancelling the question, or a save that does not succeed, stops here before a file is
    // chosen, so the unsaved scenes stay in memory.
    if (!scenes || !saveChangesFirst())
        return;
    // The path is noted only after a successful load; otherwise the next save would suggest a file
    // whose scenes were never loaded.
    if (scenes->chooseAndLoadSceneFile(this, false))
        noteSceneFile(QDir(scenes->workingFolder()).filePath(scenes->currentFileName()));
    slotUpdateSceneList();
}

void ToolArea::noteSceneFile(const QString &path)
{
    // Stored as an absolute path so that saveChangesFirst() can compare it with another file's
    // path, whichever folder is current by then.
    m_sceneFilePath = QFileInfo(path).absoluteFilePath();
}

bool ToolArea::saveScenes(const QString &suggested)
{
    SceneMemory *scenes = sceneMemory();
    // The name comes from the caller's suggestion, else from the known file, else it is
    // "Untitled".
    QString name = suggested;
    if (name.isEmpty())
        name = m_sceneFilePath.isEmpty() ? tr("Untitled") : m_sceneFilePath;
    // An absolute suggestion names the folder too; the working folder may
    // have moved since (an import from elsewhere).
    if (!scenes || !scenes->saveSceneFile(this, name))
        return false;
    // A successful save leaves its folder as the working folder.
    noteSceneFile(QDir(scenes->workingFolder()).filePath(scenes->currentFileName()));
    return true;
}

// Returns true when the caller may go on and replace the scenes. For example, with /a/x as the
// known file and /a/x about to be opened, the changes count as untitled and the save suggests a
// new name; with /a/y about to be opened, the save suggests /a/x.
bool ToolArea::saveChangesFirst(const QString &opening)
{
    SceneMemory *scenes = sceneMemory();
    if (!scenes || !scenes->isModified())
        return true;
    // Saving the changes over the file that is opened next would destroy
    // what the user wants back: such changes are saved as a new file.
    const bool overOpening = !opening.isEmpty() && !m_sceneFilePath.isEmpty()
        && QFileInfo(opening).absoluteFilePath() == m_sceneFilePath;
    const bool untitled = m_sceneFilePath.isEmpty() || overOpening;
    const QString shown = untitled ? tr("Untitled") : QDir::toNativeSeparators(m_sceneFilePath);
    MyMessageBox box(this, QMessageBox::Question, tr("Save changes to ") + shown,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    const QMessageBox::StandardButton answer = box.run();
    if (answer == QMessageBox::Cancel)
        return false;
    // "No" goes on and drops the changes; "Yes" goes on only if the save succeeded, so a save
    // dialog that is cancelled also stops the caller.
    return answer != QMessageBox::Yes || saveScenes(untitled ? tr("Untitled") : QString());
}

void ToolArea::slotFileSave()
{
    if (!commandsOpen())
        return;
    saveScenes();
}

void ToolArea::slotImportScene()
{
    if (!commandsOpen())
        return;
    SceneMemory *scenes = sceneMemory();
    // An import does not call noteSceneFile(), so a later save still suggests the user's own file
    // and not the one imported from.
    if (!scenes || !scenes->chooseAndLoadSceneFile(this, true))
        return;
    if (setupData()->inUseByOther() || setupData()->blind())
        return;
    auto *dialog = new ImportSceneDlg(setupData());
    m_importSceneDlg = dialog;
    connect(dialog, &ImportSceneDlg::sceneStoreCompleted, this, &ToolArea::slotUpdateSceneList);
    connect(dialog, &ImportSceneDlg::sendStoreSceneCommand, this,
            &ToolArea::slotSendStoreSceneCommand);
    runDialog(m_importSceneDlg);
}

// Takes the member QPointer by reference: if the dialog deletes itself during exec(), the pointer
// becomes null and the test below skips it. A plain pointer would dangle there.
void ToolArea::runDialog(QPointer<QDialog> &dialog)
{
    dialog->exec();
    // The dialogs delete themselves when closed; one that was only hidden
    // goes now.
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
}

void ToolArea::slotInitializeScene()
{
    SceneMemory *scenes = sceneMemory();
    if (!scenes)
        return;
    if (MyMessageBox::question(this, tr("Initialize all scenes?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;
    // Clearing the path afterwards makes the next save suggest "Untitled" instead of overwriting
    // the old file with empty scenes.
    scenes->initializeScenes();
    // The emptied scenes are no file's content any more.
    m_sceneFilePath.clear();
    slotUpdateSceneList();
}

// --- views ---

void ToolArea::slotViewButtonChanged(int id)
{
    // Reached from clicks and, through the button group, from the view shortcuts, so both paths
    // update the setup data in the same way.
    if (SetupData *setup = setupData()) {
        setup->setViewType(id);
        setup->updateDigitalLayout();
    }
}

void ToolArea::selectView(int viewType)
{
    // Goes through the group so that the lit button and the view change together. The shortcuts
    // are refused during a store wait, although the view buttons are locked only by the blind
    // mask.
    if (commandsOpen())
        m_viewGroup->selectIndex(viewType);
}

void ToolArea::slotMixerViewSelected()
{
    selectView(0);
}

void ToolArea::slotMeterViewSelected()
{
    selectView(1);
}

void ToolArea::slotSetupViewSelected()
{
    selectView(2);
}

void ToolArea::slotAboutViewSelected()
{
    selectView(3);
}

void ToolArea::slotChangeDispSize(int dispSize)
{
    // Size 1 puts the button at x 863; a size outside 0 to 2 puts it at 761.
    m_helpButton->move(kHelpX[sizeClass(dispSize)], kButtonY);
    update();
}

void ToolArea::slotBlindEnabled(bool enable)
{
    if (!driverInUse())
        return;
    // The mask is remembered because the store timer may end while it is on. The file and view
    // buttons follow the mask alone and are set here; the scene list and the store button also
    // depend on the timer and are left to updateSceneControls().
    m_masked = enable;
    m_fileButton->setEnabled(!enable);
    for (int i = 0; i < kViewButtons; ++i)
        m_viewGroup->button(i)->setEnabled(!enable);
    updateSceneControls();
}

// --- window ---

void ToolArea::slotCloseButtonClicked()
{
    // The window may refuse (its close event decides); the program ends only
    // when it closed.
    if (window()->close())
        QCoreApplication::quit();
}

void ToolArea::slotMinimizeButtonClicked()
{
    window()->showMinimized();
}

void ToolArea::slotQuestionButtonClicked()
{
    // The desktop's opener would start even for a file that is not there;
    // whether it found an application for the file it tells later.
    if (QFileInfo(m_manualPath).isFile())
        m_documentLauncher->open(m_manualPath);
    else
        showManualFailure(m_manualPath);
}

HelpViewer *ToolArea::helpViewer() const
{
    // Null until the manual has been shown inside the editor for the first time.
    return m_helpViewer;
}

void ToolArea::slotContextHelp()
{
    showManualChapter(chapterForActiveWindow());
}

QString ToolArea::chapterForActiveWindow() const
{
    // May be null when no window of the program is active; qobject_cast accepts that, and the
    // choice then falls to the current view.
    QWidget *active = QApplication::activeWindow();
    if (qobject_cast<EffectWindow *>(active))
        return QLatin1String(ManualChapters::kEffects);
    // F1 in the manual itself stays where the reader is.
    if (m_helpViewer && active == m_helpViewer)
        return m_helpViewer->currentChapter();
    // Dialogs and the main window get the chapter of the current view, or of view 0 when there is
    // no setup data.
    const int view = setupData() ? setupData()->viewType() : 0;
    // Before the viewer exists a temporary chapter table answers, so asking for a chapter does not
    // create the window.
    return m_helpViewer ? m_helpViewer->chapters().chapterForView(view)
                        : ManualChapters().chapterForView(view);
}

void ToolArea::showManualChapter(const QString &chapter)
{
    // A window of its own beside the main window, kept for the next call.
    if (!m_helpViewer)
        m_helpViewer = new HelpViewer(window());
    m_helpViewer->showChapter(chapter);
}

void ToolArea::showManualFailure(const QString &path)
{
    MyMessageBox::warning(nullptr, tr("Failed to load \"%1\" document.").arg(path));
}

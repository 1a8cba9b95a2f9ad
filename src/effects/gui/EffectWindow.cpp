/*
 * Hosts the editor view of an effect plug-in in a frameless window, with a tool bar for channel,
 * presets and A/B comparison. loadPlugins() creates the views and sets m_currentPlugin, and
 * setChannel() points that plug-in at an effect unit; nearly everything else works on this pair of
 * current plug-in and current channel. Device reports arrive through customEvent() and lead back
 * to setChannel() or setReverbType(). Presets pass through openPresetFile() or fileSave(), which
 * record the loaded state per channel for the change mark. Dialogs run inside ask(), which holds
 * back a close until they have returned.
 */
#include "effects/EffectWindow.h"

#include "app/AppFolders.h"
#include "app/MySettings.h"
#include "app/SharedFonts.h"
#include "controls/CMenuStyle.h"
#include "controls/ComboBoxController.h"
#include "controls/CustomComboBoxController.h"
#include "controls/PushButtonController.h"
#include "device/DriverTypes.h"
#include "device/FxEvent.h"
#include "device/FxMemObserver.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "effects/EffectChannelNames.h"
#include "effects/EffectHost.h"
#include "effects/EffectManager.h"
#include "effects/EffectPlugin.h"
#include "effects/EffectStateBlock.h"
#include "effects/FxToolKey.h"
#include "effects/IKXEffect.h"
#include "effects/IKXEffectChFx.h"
#include "effects/IKXEffectOrbZ.h"
#include "effects/IKXEffectWatch.h"
#include "effects/PresetFile.h"
#include "effects/PresetListing.h"
#include "effects/PresetSelector.h"
#include "history/HistoryGroup.h"
#include "mixer/ChannelNames.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "mixer/StripMenuLook.h"
#include "scenes/SceneFileDialogs.h"
#include "scenes/SceneMemory.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cerrno>

namespace {

const QString kPresetExtension = QStringLiteral(".plxpreset");
const char kPullDown[] = ":/images/kx_btn_pulldown.png";
constexpr int kMinContentWidth = 417;
constexpr int kMinContentHeight = 300;

// Turns the path into the 8-bit file name encoding Qt uses for the local file system, as the
// preset file functions take a std::string.
std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Both corners belong to the rectangle: span(87, 5, 211, 24) is 125 wide and 20 high.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// The order of the steps matters. The settings groups are opened before anything reads a folder or
// position, the tool bar exists before plug-ins load because setChannel() writes to its selectors
// and keys, and the window is placed only after the editor has set its size.
EffectWindow::EffectWindow(SetupData *setupData, kxdriver::IMemoryApi *driver, int kind,
                           int effectType, int reverbType, int channel, const QRect &mainRect,
                           const QString &pluginFolder)
    : QMainWindow(nullptr),
      m_currentChannel(channel),
      m_driver(DriverRef<kxdriver::IMemoryApi>::share(driver)),
      m_setupData(setupData),
      m_kind(kind),
      m_effectType(effectType),
      m_reverbType(kind == kReverb ? reverbType : 0),
      m_pluginFolder(pluginFolder),
      m_fileUi(std::make_shared<SceneFileDialogs>())
{
    setObjectName(kind == kReverb ? QStringLiteral("ReverbEffectWindow")
                                  : QStringLiteral("ChannelEffectWindow"));
    m_observer = new FxMemObserver(this);

    // No caption or sizing frame; the window system's menu and minimise stay.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint);
    // An accepted close() also deletes the window, so a caller must not use the pointer after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::ClickFocus);

    m_settings = std::make_unique<MySettings>();
    // Position and working folder keys are stored below these two groups, for example FX then ORBZ
    // for the reverb, or FX then FX2 for effect type 2.
    m_settings->beginGroup(QStringLiteral("FX"));
    m_settings->beginGroup(settingsGroup());

    if (m_kind == kReverb) {
        setWindowIcon(QIcon(QStringLiteral(":/images/orb_z_icon.png")));
        setWindowTitle(QStringLiteral("ORB-Z"));
    } else {
        setWindowIcon(QIcon(QStringLiteral(":/images/ch_fx_icon%1.png").arg(m_effectType)));
        setWindowTitle(QStringLiteral("Tonal Focus Blend Ch.Strip"));
    }

    QPalette pal = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, QColor(0, 0, 0));
    setPalette(pal);
    setAutoFillBackground(true);
    m_toolBarLeft = QPixmap(QStringLiteral(":/images/fx_toolbar_l.png"));
    m_toolBarRight = QPixmap(QStringLiteral(":/images/fx_toolbar_r.png"));
    m_toolBarCentre = QPixmap(QStringLiteral(":/images/fx_toolbar_c.png"));
    resize(kMinContentWidth + 4, kMinContentHeight);

    // setStyle() does not take ownership of a style, so the window owns it as parent and the file
    // menu can borrow it each time it opens.
    m_menuStyle = new CMenuStyle;
    m_menuStyle->setParent(this);
    buildToolBar();

    if (m_kind == kChannelStrip) {
        loadPlugins();
        adviseObserver(true);
    } else {
        // The reverb is not tied to an input channel, so its loaded preset and A/B records are all
        // kept under channel 0.
        m_currentChannel = 0;
        if (m_driver) {
            adviseObserver(true);
            // The observer is registered before the type is read, so a later change is reported.
            // If the read leaves the variable untouched, type 0 is used.
            int32_t type = 0;
            m_driver->GetParam(ParamId::kReverbType, 0, &type, 0);
            setReverbType(type);
        }
        // This one row has no text, but it carries the channel number the window was opened with;
        // closeEvent() reads it to report which editor closed.
        m_channelSelector->addItem(QString(), false, channel);
        m_channelSelector->setCurrentIndex(0, false);
    }

    // loadPlugins() does not fill the preset list, so the channel strip gets its list here.
    if (m_currentPlugin && m_currentPlugin->effect)
        refillPresets();

    // The size is settled by now: placeWindow() tests the whole window against the screens, so a
    // resize after it could push an edge off the screen.
    placeWindow(mainRect);
    show();
    setAcceptDrops(true);

    passSampleRate();

    auto *menuKey = new QShortcut(QKeySequence(QStringLiteral("Alt+F")), this);
    connect(menuKey, &QShortcut::activated, this, &EffectWindow::clicked_menuButton);
    auto *openKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+O")), this);
    connect(openKey, &QShortcut::activated, this, &EffectWindow::fileOpen);
    auto *saveKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(saveKey, &QShortcut::activated, this, &EffectWindow::fileSave);

    // Layout and channel names both end up in the channel selector and the window title, so one
    // slot serves both signals.
    if (m_setupData) {
        connect(m_setupData, &SetupData::digitalLayoutChanged, this,
                &EffectWindow::slotDigitalLayoutChanged);
        connect(m_setupData->channelNames(), &ChannelNames::changed, this,
                &EffectWindow::slotDigitalLayoutChanged);
        connect(m_setupData, &SetupData::samplingFrequencyChanged, this,
                qOverload<int>(&EffectWindow::samplingFrequencyChanged));
    }
}

// The position is saved twice, in the settings and in the scene memory, if there is one. The
// observer is withdrawn from the driver before it is deleted, as the driver would otherwise hold a
// dangling pointer.
EffectWindow::~EffectWindow()
{
    m_settings->setValue(QStringLiteral("x"), pos().x());
    m_settings->setValue(QStringLiteral("y"), pos().y());
    if (SceneMemory *scenes = m_setupData ? m_setupData->sceneMemory() : nullptr) {
        if (m_kind == kReverb)
            scenes->settingValues().reverbWindowPos = pos();
        else
            scenes->setFxWindowPos(m_effectType, pos());
    }
    adviseObserver(false);
    delete m_observer;
    m_observer = nullptr;
    // The views go before the driver they were handed.
    m_currentPlugin = nullptr;
    m_plugins.clear();
    m_driver.reset();
}

void EffectWindow::keepAbove(QWidget *mainWindow)
{
    // The main window's native window is its own business (it may not be
    // shown yet, then there is nothing to stay above).
    if (!mainWindow || !mainWindow->windowHandle())
        return;
    // winId() forces the native window into being; without it windowHandle() may still be null
    // before the first show.
    winId();
    if (windowHandle())
        windowHandle()->setTransientParent(mainWindow->windowHandle());
}

void EffectWindow::setFileUi(std::shared_ptr<SceneFileUi> fileUi)
{
    // A null argument keeps the present object, since m_fileUi is called without a null check.
    if (fileUi)
        m_fileUi = std::move(fileUi);
}

QString EffectWindow::settingsGroup() const
{
    return m_kind == kReverb ? QStringLiteral("ORBZ") : QStringLiteral("FX%1").arg(m_effectType);
}

// Registers and withdraws exactly the same set of parameters, so a destructor call undoes a
// constructor call. The reverb needs its type alone; a channel strip follows link and both patches
// on each input channel, because a change on another channel can alter the selector's rows too. An
// id added here also needs a case in customEvent(), whose default closes the window.
void EffectWindow::adviseObserver(bool advise)
{
    if (!m_driver || !m_observer)
        return;
    const auto call = [this, advise](quint16 id, quint16 channel) {
        if (advise)
            m_driver->AdviseParam(id, channel, m_observer);
        else
            m_driver->UnadviseParam(id, channel, m_observer);
    };
    if (m_kind == kReverb) {
        call(ParamId::kReverbType, 0);
        return;
    }
    for (quint16 channel = 0; channel < MixerParamMap::kInputChannels; ++channel) {
        call(ParamId::kStereoLink, channel);
        call(ParamId::kInsFxPatch, channel);
        call(ParamId::kMonFxPatch, channel);
    }
}

// --- tool bar ----------------------------------------------------------------

void EffectWindow::buildToolBar()
{
    // The key pictures are the main tool area's: four rows, the last disabled.
    auto *closeButton = new PushButtonController(this, QPoint(8, 5),
                                                 QStringLiteral(":/images/kx_btn_close.png"), true);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    closeButton->setToolTip(tr("Close"));
    connect(closeButton, qOverload<>(&PushButtonController::clicked), this,
            &EffectWindow::clicked_closeButton);
    auto *minimizeButton = new PushButtonController(
        this, QPoint(28, 5), QStringLiteral(":/images/kx_btn_minimum.png"), true);
    minimizeButton->setObjectName(QStringLiteral("MinimizeButton"));
    minimizeButton->setToolTip(tr("Minimize"));
    connect(minimizeButton, qOverload<>(&PushButtonController::clicked), this,
            &EffectWindow::clicked_minimizeButton);
    auto *menuButton = new PushButtonController(this, QPoint(67, 5),
                                                QStringLiteral(":/images/kx_btn_file.png"), true);
    menuButton->setObjectName(QStringLiteral("FileMenuButton"));
    menuButton->setToolTip(tr("File"));
    connect(menuButton, qOverload<>(&PushButtonController::clicked), this,
            &EffectWindow::clicked_menuButton);

    m_channelSelector = new ComboBoxController(this, span(87, 5, 211, 24), QPoint(105, 0),
                                               QString::fromLatin1(kPullDown), 15, 1, true);
    m_channelSelector->setObjectName(QStringLiteral("ChannelSelector"));
    StripMenuLook::apply(m_channelSelector);
    // The reverb has a single row, so there is nothing to choose.
    m_channelSelector->setEnabled(m_kind != kReverb);
    connect(m_channelSelector, &ItemSelector::selected, this, &EffectWindow::selected_chCombo);

    m_presetSelector = new PresetSelector(this, span(228, 5, 412, 24));
    connect(m_presetSelector, &ItemSelector::selected, this, &EffectWindow::selected_presetCombo);
    buildPresetKeys();

    // The selector is still empty at this first fill, so no previous row exists and no closed
    // signal can be emitted from here.
    if (m_kind == kChannelStrip)
        slotDigitalLayoutChanged();
}

void EffectWindow::clicked_closeButton()
{
    close();
}

void EffectWindow::clicked_minimizeButton()
{
    showMinimized();
}

void EffectWindow::clicked_menuButton()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("EffectFileMenu"));
    menu.setStyle(m_menuStyle);
    menu.setFont(SharedFonts::expanded8());
    menu.addAction(tr("&Open") + QStringLiteral("\tCtrl+O"), this, &EffectWindow::fileOpen);
    menu.addAction(tr("&Save") + QStringLiteral("\tCtrl+S"), this, &EffectWindow::fileSave);
    // The menu runs its own event loop, and a chosen action runs inside it. Wrapping it in ask()
    // keeps this window alive until exec() has returned to this function, where the menu is a
    // local object.
    ask([&] { menu.exec(mapToGlobal(QPoint(66, 25))); });
}

// --- plug-ins ----------------------------------------------------------------

void EffectWindow::loadPlugins()
{
    // Plug-ins that do not edit this effect, or that return no view, are passed over. For the
    // others the order is fixed: lay out the view, hand over the driver, make the record current,
    // then set the target channel and the sample rate, and show the view last. When several match,
    // the last one stays current.
    const QList<LoadedEffectPlugin> found = EffectPluginLoader::loadFolder(m_pluginFolder);
    for (const LoadedEffectPlugin &plugin : found) {
        const bool matches = m_kind == kReverb ? plugin.editsReverb(m_reverbType)
                                               : plugin.editsChannelEffect(m_effectType);
        if (!matches)
            continue;
        QWidget *view = plugin.effect->createView(this, kKXEffectHostConstant);
        if (!view)
            continue;
        auto record = std::make_unique<EffectPlugin>(view, plugin.effect, plugin.chFx, plugin.orbZ);
        record->watch = plugin.watch;
        layOutView(record.get());
        plugin.effect->setDriver(m_driver.get());
        // The raw pointer is taken before the record moves into the list. Moving a unique_ptr
        // leaves the object where it is, so the pointer stays valid until m_plugins drops the
        // record.
        m_currentPlugin = record.get();
        m_plugins.push_back(std::move(record));
        // Must follow push_back(), because watchCurrentPlugin() finds the current record by
        // walking m_plugins.
        watchCurrentPlugin();
        setChannel(m_currentChannel);
        passSampleRate();
        view->show();
    }
}

// Fits the window to the editor but never below the minimum content size, and centres the view. An
// editor of 400 by 250 gives a content of 417 by 300 and a window of 421 by 336, with the view at
// x = 210 - 200 = 10.
void EffectWindow::layOutView(EffectPlugin *plugin)
{
    if (!plugin->view)
        return;
    const QSize editor = plugin->effect->editorSize();
    m_contentSize =
        QSize(qMax(kMinContentWidth, editor.width()), qMax(kMinContentHeight, editor.height()));
    resize(m_contentSize.width() + 4, m_contentSize.height() + 36);
    plugin->view->move(width() / 2 - editor.width() / 2, kToolBarHeight);
}

int EffectWindow::currentSampleRate() const
{
    // The device is the one source; until it has answered with a rate it
    // runs at, the driver's default.
    kxdriver::IDeviceApi *device = m_setupData ? m_setupData->deviceApi() : nullptr;
    int32_t hz = 0;
    // A rate counts only when the call succeeded and the value is one of the rates known to
    // MixerParamMap; otherwise the default below is used.
    if (device && !kxdriver::failed(device->GetSampleRate(&hz))
        && MixerParamMap::samplingIndexOfRate(hz) >= 0)
        return hz;
    return kKXEffectDefaultSampleRate;
}

void EffectWindow::passSampleRate()
{
    if (m_currentPlugin && m_currentPlugin->effect)
        m_currentPlugin->effect->setSampleRate(currentSampleRate());
}

void EffectWindow::samplingFrequencyChanged(int)
{
    passSampleRate();
}

void EffectWindow::samplingFrequencyChanged()
{
    passSampleRate();
}

// Accepts types 0 to 2 and ignores other values. When a loaded plug-in already edits the type, its
// view is shown again; otherwise all records are dropped and the folder is searched for the new
// type. Both ways end in refillPresets(), since the working and factory folders depend on
// m_reverbType.
void EffectWindow::setReverbType(int value)
{
    if (value < 0 || value > 2)
        return;
    m_reverbType = value;
    // The view is held by a QPointer and is null when the plug-in has deleted it, so it is tested
    // before each use.
    if (m_currentPlugin && m_currentPlugin->view)
        m_currentPlugin->view->hide();
    for (const auto &record : m_plugins) {
        if (record->view && record->orbZ && record->orbZ->typeId() == value) {
            m_currentPlugin = record.get();
            watchCurrentPlugin();
            record->view->show();
            layOutView(record.get());
            passSampleRate();
            refillPresets();
            return;
        }
    }
    // Cleared first because it points into m_plugins, whose records are deleted on the next line.
    // loadPlugins() sets it again if it finds a match.
    m_currentPlugin = nullptr;
    m_plugins.clear();
    loadPlugins();
    refillPresets();
}

// --- channels ----------------------------------------------------------------

void EffectWindow::setChannel(int channel)
{
    m_currentChannel = channel;
    showLoadedPreset();
    if (m_currentPlugin) {
        if (m_kind == kReverb) {
            if (m_currentPlugin->orbZ)
                m_currentPlugin->effect->setTarget(channel);
            updatePresetMark();
            updateCompareKeys();
            return;
        }
        const bool linked = m_setupData && m_setupData->isLinked(channel);
        m_currentPlugin->effect->setStereo(linked);
        EffectManager *manager = m_setupData ? m_setupData->effectManager() : nullptr;
        // A linked pair is edited through its even channel: for channel 5, 5 & ~1 is 4. An
        // unlinked channel is used as it is.
        const int edited = linked ? (channel & ~1) : channel;
        m_currentPlugin->effect->setTarget(manager ? manager->effectUnitIndex(edited) : 0);
    }
    // showLoadedPreset() above updated the mark before the plug-in had its new target, so the
    // comparison is made again now. The A/B side is kept per channel and has to be shown anew as
    // well.
    updatePresetMark();
    updateCompareKeys();
    slotDigitalLayoutChanged();
}

// Rebuilds the channel rows from the strips in their on-screen order, keeping channels that have
// an effect of this window's type. A linked pair gets one row that carries its even channel. If
// the current channel is no longer among them, the title loses its channel and the previously
// selected one is reported as closed.
void EffectWindow::slotDigitalLayoutChanged()
{
    if (m_kind == kReverb || !m_channelSelector || !m_driver || !m_setupData)
        return;
    EffectManager *manager = m_setupData->effectManager();
    const int index = m_channelSelector->currentIndex();
    // Read before clear(), which drops the rows and their data; -1 means that no row was selected.
    const int previous = index >= 0 ? m_channelSelector->itemData(index).toInt() : -1;
    m_channelSelector->clear();
    bool found = false;
    for (int slot = 0; slot < MixerParamMap::kStripSlots; ++slot) {
        const int ch = m_setupData->slotChannel(slot);
        // The list ends at the first slot that does not hold an input channel; later slots are not
        // looked at.
        if (ch < 0 || ch >= MixerParamMap::kInputChannels)
            break;
        if (m_setupData->chFxType(ch) != m_effectType || !manager || !manager->hasEffect(ch))
            continue;
        const NameBook &names = m_setupData->channelNames()->book();
        if (m_setupData->isLinked(ch)) {
            if ((ch & 1) == 0)
                m_channelSelector->addItem(EffectChannelNames::selectorText(names, ch, true), false,
                                           ch);
        } else {
            m_channelSelector->addItem(EffectChannelNames::selectorText(names, ch, false), false,
                                       ch);
        }
        // The odd channel of a linked pair adds no row of its own, so the last row added is
        // selected for it, which is its partner's when the two strips are neighbours.
        if (ch == m_currentChannel && m_channelSelector->count() > 0) {
            m_channelSelector->setCurrentIndex(m_channelSelector->count() - 1, false);
            found = true;
        }
    }
    m_channelSelector->update();
    setWindowTitle(EffectChannelNames::title(
        QStringLiteral("Tonal Focus Blend Ch.Strip"), m_setupData->channelNames()->book(),
        found ? m_currentChannel : -1, m_setupData->isLinked(m_currentChannel)));
    if (!found && previous != -1)
        emit closed(previous, 1, m_effectType);
}

void EffectWindow::selected_chCombo(int index)
{
    if (index < 0 || index >= m_channelSelector->count())
        return;
    // The channel is copied out first, because setChannel() rebuilds the selector and the index
    // may then mean another row.
    const int ch = m_channelSelector->itemData(index).toInt();
    setChannel(ch);
    emit changedCh(ch);
}

// --- presets -----------------------------------------------------------------

QString EffectWindow::workingFolder() const
{
    // Each reverb type remembers its own folder. m_reverbType starts as 0 for a channel strip, so
    // there the key is WorkingFolder0 inside the group of its effect type. A stored folder that no
    // longer exists gives way to the documents folder.
    const QString folder =
        m_settings->value(QStringLiteral("WorkingFolder%1").arg(m_reverbType)).toString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return NS_KXUtilities::documentsFolder();
}

void EffectWindow::setWorkingFolder(const QString &folder)
{
    m_settings->setValue(QStringLiteral("WorkingFolder%1").arg(m_reverbType), folder);
}

QString EffectWindow::factoryFolder() const
{
    if (m_kind == kReverb)
        return m_currentPlugin && m_currentPlugin->orbZ
            ? PresetListing::factoryPresetFolder(m_reverbType)
            : QString();
    return PresetListing::channelFactoryPresetFolder(m_effectType);
}

// Lists the presets that fit the current plug-in's class ids, the user's group before the factory
// group. An extra path is handed to the grouping so that a file from outside the two folders can
// be listed too. Without a plug-in the list stays empty.
void EffectWindow::refillPresets(const QString &extra)
{
    m_presetSelector->clear();
    // m_presetNames runs parallel to the selector's rows, captions included, and holds the names
    // without a change mark. Adding a row to one and not the other would put the marks on wrong
    // rows.
    m_presetNames.clear();
    if (!m_currentPlugin)
        return;
    QList<Quellmar::FUID> accepted;
    m_currentPlugin->effect->acceptedClassIds(accepted);
    const PresetListing::Groups groups =
        PresetListing::grouped(workingFolder(), factoryFolder(), accepted, extra);
    const auto addGroup = [this](const QString &caption, const QList<PresetListing::Item> &items) {
        if (items.isEmpty())
            return;
        // A caption row: italic and without a path, so that it loads nothing.
        m_presetSelector->addItem(caption, true);
        m_presetNames.append(caption);
        for (const PresetListing::Item &item : items) {
            m_presetSelector->addItem(item.text, false, item.path);
            m_presetNames.append(item.text);
        }
    };
    addGroup(tr("User presets"), groups.user);
    addGroup(tr("Factory presets"), groups.factory);
    showLoadedPreset();
}

bool EffectWindow::isPresetItem(const ItemSelector *selector, int index)
{
    // Caption rows are added without a path, so their data is an invalid QVariant; that is what
    // tells them from presets.
    return index >= 0 && index < selector->count() && selector->itemData(index).isValid();
}

// Looks for the file in the list as it is, then refills the list with the path added and looks
// once more. If the second pass finds nothing either, the selection stays as refillPresets() left
// it.
void EffectWindow::selectPresetFile(const QString &path)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < m_presetSelector->count(); ++i) {
            if (isPresetItem(m_presetSelector, i)
                && PresetListing::sameFile(m_presetSelector->itemData(i).toString(), path)) {
                m_presetSelector->setCurrentIndex(i, false);
                updatePresetMark();
                return;
            }
        }
        // A preset from elsewhere joins the user's group.
        if (pass == 0)
            refillPresets(path);
    }
}

// Brings the selector back to the preset recorded for the current channel, without loading
// anything. No row is selected when nothing is recorded or the file is not in the list. Callers
// use it to undo a selection whose load failed.
void EffectWindow::showLoadedPreset()
{
    m_presetSelector->setCurrentIndex(-1, false);
    const QString path = m_loaded.path(m_currentChannel);
    if (!path.isEmpty()) {
        for (int i = 0; i < m_presetSelector->count(); ++i) {
            if (isPresetItem(m_presetSelector, i)
                && PresetListing::sameFile(m_presetSelector->itemData(i).toString(), path)) {
                m_presetSelector->setCurrentIndex(i, false);
                break;
            }
        }
    }
    updatePresetMark();
}

// Compares the plug-in's live state with the one stored by rememberLoaded(). When there is no
// record, or the state cannot be read, the preset counts as unchanged.
bool EffectWindow::presetChanged() const
{
    if (!m_currentPlugin || !m_loaded.has(m_currentChannel))
        return false;
    Quellmar::IStateComponent *component = m_currentPlugin->effect->component();
    const std::optional<QByteArray> now =
        component ? EffectStateBlock::read(*component) : std::nullopt;
    return now && m_loaded.isChanged(m_currentChannel, *now);
}

// Rewrites the row texts from m_presetNames, so a mark never piles up: "Vocal" becomes "Vocal *"
// when its values change and "Vocal" again when they return. Only the selected row can carry the
// mark, and rows whose text is already right are left alone.
void EffectWindow::updatePresetMark()
{
    const int current = m_presetSelector->currentIndex();
    const bool changed = presetChanged();
    for (int i = 0; i < m_presetSelector->count() && i < m_presetNames.size(); ++i) {
        const QString text = i == current && changed ? m_presetNames.at(i) + QStringLiteral(" *")
                                                     : m_presetNames.at(i);
        if (m_presetSelector->itemText(i) != text)
            m_presetSelector->setItemText(i, text);
    }
    m_presetSelector->update();
}

// The snapshot is read back from the plug-in rather than from the file, so presetChanged() later
// compares two states produced in the same way. It must therefore be taken after the load or save
// is complete.
void EffectWindow::rememberLoaded(const QString &path)
{
    Quellmar::IStateComponent *component =
        m_currentPlugin ? m_currentPlugin->effect->component() : nullptr;
    const std::optional<QByteArray> state =
        component ? EffectStateBlock::read(*component) : std::nullopt;
    m_loaded.remember(m_currentChannel, path, state.value_or(QByteArray()));
}

// Only the current plug-in may report changes to this window; the others have their listener
// emptied. The listener captures this window, and EffectPlugin's destructor removes it before the
// record goes.
void EffectWindow::watchCurrentPlugin()
{
    for (const auto &record : m_plugins) {
        if (!record->watch)
            continue;
        if (record.get() == m_currentPlugin)
            record->watch->setChangeListener([this] { updatePresetMark(); });
        else
            record->watch->setChangeListener({});
    }
}

// --- preset keys, A/B ----------------------------------------------------------

void EffectWindow::buildPresetKeys()
{
    m_previousKey =
        new FxToolKey(this, QRect(416, 5, 16, 20), QStringLiteral("<"), tr("Previous preset"));
    m_previousKey->setObjectName(QStringLiteral("PreviousPresetKey"));
    connect(m_previousKey, &QAbstractButton::clicked, this, [this] { stepPreset(-1); });
    m_nextKey = new FxToolKey(this, QRect(434, 5, 16, 20), QStringLiteral(">"), tr("Next preset"));
    m_nextKey->setObjectName(QStringLiteral("NextPresetKey"));
    connect(m_nextKey, &QAbstractButton::clicked, this, [this] { stepPreset(1); });
    m_compareKey = new FxToolKey(this, QRect(456, 5, 22, 20), QStringLiteral("A"),
                                 tr("Compare: switch between setting A and setting B"));
    m_compareKey->setObjectName(QStringLiteral("CompareKey"));
    connect(m_compareKey, &QAbstractButton::clicked, this, &EffectWindow::switchCompare);
    m_copyKey = new FxToolKey(this, QRect(480, 5, 34, 20), QStringLiteral("A>B"),
                              tr("Copy setting A to B"));
    m_copyKey->setObjectName(QStringLiteral("CopyCompareKey"));
    connect(m_copyKey, &QAbstractButton::clicked, this, &EffectWindow::copyCompare);
    // Needs all four keys to exist: updateCompareKeys() tests the compare and copy keys for null,
    // then uses the step keys as well.
    updateCompareKeys();
}

void EffectWindow::stepPreset(int direction)
{
    const int count = m_presetSelector->count();
    if (count == 0 || direction == 0)
        return;
    const int current = m_presetSelector->currentIndex();
    // With nothing selected, the start lies just outside the list. In a list of 5, stepping
    // forward begins at -1 and lands on (-1 + 1 + 5) % 5 = 0; stepping back begins at 5 and lands
    // on (5 - 1 + 5) % 5 = 4.
    int index = current < 0 ? (direction > 0 ? -1 : count) : current;
    // Steps over caption rows and wraps at both ends. The limit of count tries ends the search in
    // a list that has captions only.
    for (int tried = 0; tried < count; ++tried) {
        index = (index + direction + count) % count;
        if (isPresetItem(m_presetSelector, index))
            break;
    }
    // Landing on the current row again means it is the sole preset, and it is not reloaded.
    if (!isPresetItem(m_presetSelector, index) || index == current)
        return;
    m_presetSelector->setCurrentIndex(index, false);
    // The row was selected ahead of the load, so a failure has to put the selector back to the
    // preset that is really loaded.
    if (!openPresetFile(m_presetSelector->itemData(index).toString()))
        showLoadedPreset();
}

void EffectWindow::switchCompare()
{
    Quellmar::IStateComponent *component =
        m_currentPlugin ? m_currentPlugin->effect->component() : nullptr;
    // The keys and the change mark are updated only when the switch succeeded, so a failed one
    // leaves the display on the old side.
    if (component && m_compare.switchSide(m_currentChannel, *component)) {
        updateCompareKeys();
        updatePresetMark();
    }
}

void EffectWindow::copyCompare()
{
    Quellmar::IStateComponent *component =
        m_currentPlugin ? m_currentPlugin->effect->component() : nullptr;
    if (component && m_compare.copyToOther(m_currentChannel, *component))
        updateCompareKeys();
}

// Shows the side in use on the current channel. On B the compare key reads "B" and is lit, and the
// copy key turns round to "B>A". Without a plug-in all four keys are disabled.
void EffectWindow::updateCompareKeys()
{
    if (!m_compareKey || !m_copyKey)
        return;
    const bool onB = m_compare.side(m_currentChannel) == EffectCompare::B;
    const bool usable = m_currentPlugin != nullptr;
    m_compareKey->setText(onB ? QStringLiteral("B") : QStringLiteral("A"));
    m_compareKey->setLit(onB);
    m_compareKey->setEnabled(usable);
    m_copyKey->setText(onB ? QStringLiteral("B>A") : QStringLiteral("A>B"));
    m_copyKey->setToolTip(onB ? tr("Copy setting B to A") : tr("Copy setting A to B"));
    m_copyKey->setEnabled(usable);
    m_previousKey->setEnabled(usable);
    m_nextKey->setEnabled(usable);
    m_compareKey->update();
    m_copyKey->update();
}

// Runs something modal and tells the caller whether it may go on. False means a close was asked
// for meanwhile, and the caller must return at once. Calls can nest: a file dialog chosen from the
// File menu runs at a count of 2, and only when the menu's own call brings the count back to 0 is
// the close carried out.
bool EffectWindow::ask(const std::function<void()> &dialog)
{
    ++m_asking;
    dialog();
    --m_asking;
    if (!m_closeWaits)
        return true;
    if (m_asking == 0) {
        // Cleared before close(), which can succeed now that closeEvent() finds no dialog open.
        m_closeWaits = false;
        close();
    }
    return false;
}

bool EffectWindow::warn(const QString &text)
{
    return ask([&] { m_fileUi->warning(this, text); });
}

void EffectWindow::fileSave()
{
    if (!m_currentPlugin)
        return;
    const QString filter = tr("Preset File (*.plxpreset)");
    QString path;
    // Asks until the name is new or the user agrees to overwrite; a refusal brings the file dialog
    // back, and an empty name cancels the save.
    for (;;) {
        if (!ask([&] {
                path = m_fileUi->saveFileName(this, tr("Save Preset"), workingFolder(), filter);
            }))
            return;
        if (path.isEmpty())
            return;
        // The extension is cut and added again so that it has one spelling: "Vocal" and
        // "Vocal.PLXPRESET" both become "Vocal.plxpreset". This comes before the existence test,
        // which has to look at the final name.
        if (path.endsWith(kPresetExtension, Qt::CaseInsensitive))
            path.chop(kPresetExtension.size());
        path += kPresetExtension;
        if (!QFileInfo::exists(path))
            break;
        bool overwrite = false;
        if (!ask([&] {
                overwrite = m_fileUi->askYesNo(
                    this, path + tr(" already exists.\nDo you want to overwrite it?"));
            }))
            return;
        if (overwrite)
            break;
    }
    m_fileUi->activateWindow(this);
    setWorkingFolder(QFileInfo(path).absolutePath());

    Quellmar::IStateComponent *component = m_currentPlugin->effect->component();
    bool saved = component
        && Quellmar::Plx::PresetFile::savePresetToFile(
                     localPath(path), m_currentPlugin->effect->classId(), *component);
    // Taken straight after the write, because the file query below may change errno.
    const int error = errno;
    // A write that claims success but leaves nothing on disk did not save.
    if (saved && QFileInfo(path).size() == 0)
        saved = false;
    if (!saved) {
        warn(error != 0 ? qt_error_string(error) : tr("Failed to save preset file."));
        return;
    }
    rememberLoaded(path);
    // The new file has to be in the list before it can be selected; refilling also sorts out the
    // rows for a changed working folder.
    refillPresets();
    selectPresetFile(path);
}

// Loads a preset into the current plug-in and records it for the current channel, warning the user
// when the file cannot be opened, fits another effect or fails to load. It does not select a row;
// that is left to the callers. False tells them to keep or restore the old selection.
bool EffectWindow::openPresetFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The file is opened once just to get a readable error text and closed again, since the preset
    // functions open it by path themselves.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("%1 : %2").arg(file.errorString(), path));
        return false;
    }
    file.close();
    if (!m_currentPlugin)
        return false;
    Quellmar::IStateComponent *component = m_currentPlugin->effect->component();
    if (!component)
        return false;

    QList<Quellmar::FUID> accepted;
    m_currentPlugin->effect->acceptedClassIds(accepted);
    std::optional<Quellmar::FUID> match;
    bool otherClass = false;
    for (const Quellmar::FUID &id : accepted) {
        // An answer of 1 ends the search with that id, and 0 notes that the preset belongs to
        // another class. Any other answer decides nothing, so if no id gave 0 or 1 the load is
        // still tried, with a default id.
        const int answer = Quellmar::Plx::PresetFile::presetClassMatch(localPath(path), id);
        if (answer == 1) {
            match = id;
            break;
        }
        if (answer == 0)
            otherClass = true;
    }
    if (!match && otherClass) {
        warn(tr("This preset file doesn't match effect type."));
        return false;
    }
    // The preset's values are one step of the undo history.
    const QString target =
        m_kind == kReverb ? tr("the reverb") : MixerParamMap::channelName(m_currentChannel);
    // A named object, not a temporary: the group has to stay open until the function returns, so
    // that the load below happens within it.
    const HistoryGroup step(
        m_setupData ? m_setupData->history() : nullptr,
        tr("Preset \"%1\" on %2").arg(QFileInfo(path).completeBaseName(), target));
    if (!Quellmar::Plx::PresetFile::loadPresetFromFile(*component, localPath(path),
                                                       match.value_or(Quellmar::FUID()))) {
        const int error = errno;
        warn(error != 0 ? qt_error_string(error) : tr("Failed to load preset file."));
        return false;
    }
    rememberLoaded(path);
    updatePresetMark();
    return true;
}

void EffectWindow::fileOpen()
{
    QString path;
    if (!ask([&] {
            path = m_fileUi->openFileName(this, tr("Load Preset"), workingFolder(),
                                          tr("Preset File (*.plxpreset)"));
        }))
        return;
    // The folder is remembered before the load, so the next dialog starts there even when this
    // file turns out not to fit. A cancelled dialog gives an empty path, which openPresetFile()
    // refuses without a warning.
    if (!path.isEmpty() && QFileInfo(path).absoluteDir().exists())
        setWorkingFolder(QFileInfo(path).absolutePath());
    if (!openPresetFile(path))
        return;
    refillPresets();
    selectPresetFile(path);
}

void EffectWindow::selected_presetCombo(int index)
{
    // A group's caption loads nothing: the loaded preset stays shown.
    if (!isPresetItem(m_presetSelector, index)) {
        showLoadedPreset();
        return;
    }
    // The user's choice has already moved the selector, so it goes back to the loaded preset when
    // the file does not load.
    if (!openPresetFile(m_presetSelector->itemData(index).toString()))
        showLoadedPreset();
}

// Gives the path of the first dropped item if it is an existing local file with the preset
// extension, in upper or lower case, and an empty string otherwise. Further items are ignored.
QString EffectWindow::droppedPresetFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl first = data->urls().first();
    if (!first.isLocalFile())
        return QString();
    const QString path = first.toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile() || !path.endsWith(kPresetExtension, Qt::CaseInsensitive))
        return QString();
    return path;
}

void EffectWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepting here is what makes Qt deliver the later drop; other data is refused while it is
    // still being dragged.
    if (!droppedPresetFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void EffectWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedPresetFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    loadPresetFile(path);
}

// Unlike fileOpen(), this leaves the working folder alone, so a file from elsewhere joins the list
// through selectPresetFile().
bool EffectWindow::loadPresetFile(const QString &path)
{
    if (!openPresetFile(path))
        return false;
    selectPresetFile(path);
    return true;
}

// --- placement ---------------------------------------------------------------

QPoint EffectWindow::defaultPosition(int kind, const QRect &mainRect)
{
    // Places the window directly below the main one. For a main window at (100, 50) of 1000 by
    // 600, right() is 1099 and bottom() is 649, so the reverb goes to (687, 650) and a channel
    // strip to (100, 650).
    const int x = kind == kReverb ? mainRect.right() - 412 : mainRect.left();
    return QPoint(x, mainRect.bottom() + 1);
}

// Returns the first area that holds the whole window, or -1. A window 421 wide on an area from 0
// to 1919 fits up to x = 1498; one lying across two screens fits neither.
int EffectWindow::screenThatFits(const QPoint &pos, const QSize &size, const QList<QRect> &areas)
{
    for (int i = 0; i < areas.size(); ++i) {
        const QRect &area = areas.at(i);
        // right() and bottom() are the area's last column and row.
        if (pos.x() >= area.left() && pos.x() + size.width() <= area.right()
            && pos.y() >= area.top() && pos.y() + size.height() <= area.bottom())
            return i;
    }
    return -1;
}

void EffectWindow::placeWindow(const QRect &mainRect)
{
    const int x = m_settings->value(QStringLiteral("x"), kNoPosition).toInt();
    const int y = m_settings->value(QStringLiteral("y"), kNoPosition).toInt();
    // A stored x decides whether there is a stored position at all.
    const QPoint wanted = x == kNoPosition ? defaultPosition(m_kind, mainRect) : QPoint(x, y);
    QList<QRect> areas;
    for (QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    // If no screen can hold the window, for instance after a monitor was removed, it is not moved
    // and the window system chooses the place.
    if (screenThatFits(wanted, size(), areas) >= 0)
        move(wanted);
}

// --- painting, dragging ------------------------------------------------------

void EffectWindow::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // The left and right pieces keep their size and the centre one is stretched between them. For
    // a content width of 417 the centre is 407 wide, from x = 7 to 413, and the right piece begins
    // at 414.
    const int centreWidth = m_contentSize.width() - 10;
    painter.drawPixmap(2, 2, m_toolBarLeft);
    painter.drawPixmap(QRect(7, 2, centreWidth, 27), m_toolBarCentre);
    painter.drawPixmap(2 + 5 + centreWidth, 2, m_toolBarRight);
    for (const QRect &well : {span(8, 5, 46, 24), span(67, 5, 211, 24), span(228, 5, 412, 24)})
        painter.fillRect(well, QColor(0, 0, 0));
}

void EffectWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    update();
}

void EffectWindow::mousePressEvent(QMouseEvent *event)
{
    // Presses on the child controls, and on the panel's graphs, never get here.
    if (event->button() == Qt::LeftButton)
        m_drag.press(this, event->position().toPoint());
}

// Uses global coordinates, because the window itself moves under the pointer and local ones would
// shift with it.
void EffectWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        m_drag.follow(this, event->globalPosition().toPoint());
}

void EffectWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release();
}

// --- device reports, closing -------------------------------------------------

void EffectWindow::customEvent(QEvent *event)
{
    // The type test must come first: the cast below is valid only for events of this type.
    if (event->type() != QEvent::Type(CustomEventTypes::kFxParam)) {
        QMainWindow::customEvent(event);
        return;
    }
    const auto *report = static_cast<FxEvent *>(event);
    switch (report->id()) {
    case ParamId::kReverbType:
        setReverbType(report->value());
        break;
    // A link or patch change can alter the stereo mode, the effect unit and the selector rows, and
    // setChannel() works out all three again.
    case ParamId::kStereoLink:
    case ParamId::kInsFxPatch:
    case ParamId::kMonFxPatch:
        setChannel(m_currentChannel);
        break;
    default:
        clicked_closeButton();
        break;
    }
}

void EffectWindow::closeEvent(QCloseEvent *event)
{
    if (m_asking > 0) {
        // The dialog is a child of this window and runs inside one of its
        // calls: the window goes once that has returned.
        m_closeWaits = true;
        event->ignore();
        return;
    }
    hide();
    // The selected row tells which channel to report, so nothing is emitted when no row is
    // selected. A linked pair is reported for both halves, the odd one first: for a row with
    // channel 4, closed goes out for 5 and then for 4. Both forms of the signal are emitted, with
    // and without the type.
    const int index = m_channelSelector->currentIndex();
    if (index >= 0) {
        const int ch = m_channelSelector->itemData(index).toInt();
        const int type = m_kind == kReverb ? m_reverbType : m_effectType;
        if (m_kind == kChannelStrip && m_setupData && m_setupData->isLinked(ch)) {
            emit closed(ch + 1, 1, type);
            emit closed(ch + 1, 1);
        }
        emit closed(ch, 1, type);
        emit closed(ch, 1);
    }
    event->accept();
}

// --- EffectEditor ------------------------------------------------------------

void EffectWindow::showEditor()
{
    show();
}

void EffectWindow::hideEditor()
{
    hide();
}

void EffectWindow::presentEditor()
{
    // Asked for by the user (an edit key): a minimised editor comes back,
    // which show() alone does not do.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    activateWindow();
    raise();
}

void EffectWindow::closeEditor()
{
    close();
}

void EffectWindow::requestCloseEditor()
{
    // Posted rather than called, so closeEvent() runs from the event loop after the caller has
    // returned. The event queue owns and deletes the event.
    QCoreApplication::postEvent(this, new QCloseEvent);
}

// closed has two forms, and qOverload picks the one with the type. The connection ends by itself
// when the context object or this window is destroyed, so the handler may safely use the context.
QMetaObject::Connection EffectWindow::onClosed(QObject *context, ClosedHandler handler)
{
    return connect(this, qOverload<int, int, int>(&EffectWindow::closed), context,
                   std::move(handler));
}

QMetaObject::Connection EffectWindow::onChannelChanged(QObject *context, ChannelHandler handler)
{
    return connect(this, &EffectWindow::changedCh, context, std::move(handler));
}

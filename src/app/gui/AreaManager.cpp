#include "app/AreaManager.h"

#include "app/BaseArea.h"
#include "app/FamilySettings.h"
#include "app/MainWindow.h"
#include "app/MaskWidget.h"
#include "app/MyMessageBox.h"
#include "app/SceneFileDrop.h"
#include "app/SectionNavigation.h"
#include "app/SetupView.h"
#include "app/ToolArea.h"
#include "controls/KeyboardState.h"
#include "controls/ReaderAnnouncement.h"
#include "controls/ScrollBarController.h"
#include "controls/ViewScope.h"
#include "device/CustomEventTypes.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/LogCategories.h"
#include "device/MuteSolo.h"
#include "device/NotificationController.h"
#include "device/StatusObserver.h"
#include "device/StatusObserverEvent.h"
#include "effects/EffectManager.h"
#include "effects/EffectWindowHost.h"
#include "effects/MasterEffectManager.h"
#include "effects/PresetFileOpener.h"
#include "history/HistoryController.h"
#include "history/HistoryPause.h"
#include "midi/MidiControlService.h"
#include "midi/MidiLearnMenu.h"
#include "midi/MidiSetupButton.h"
#include "mixer/DawMasterArea.h"
#include "mixer/MasterUnit.h"
#include "mixer/MeterArea.h"
#include "mixer/MixerArea.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"
#include "mixer/ScrollArea.h"
#include "mixer/ScrollBarArea.h"
#include "remote/RemoteControlDialog.h"
#include "remote/RemoteControlService.h"
#include "scenes/DevSettings.h"
#include "scenes/SceneFileDialogs.h"
#include "scenes/SceneMemory.h"
#include "update/AboutView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int kToolAreaHeight = 27;
constexpr int kMaskTop = 29;
constexpr QPoint kViewPos(2, 29); // the setup and about views, in the main window
constexpr int kFullWidth = 995;
constexpr int kFullHeight = 568;
constexpr int kMeterViewHeight = 417;
constexpr int kMixerHeight = 514;
constexpr int kMeterViewMixerHeight = 203;
constexpr int kMeterViewMixerPos = 316;
constexpr int kAttachRetryDelayMs = 100;

const QColor kNoDeviceColour(17, 17, 17, 255);
const QColor kDimColour(64, 64, 64, 128);

// The visible width of the mixer row: all strips up to 16, else 16 strips.
int mixerWidth(int channelCount)
{
    return channelCount < 17 ? 102 * (channelCount / 2) : 816;
}

} // namespace

AreaManager::AreaManager(MainWindow *mainWindow, SetupData::DriverFactory factory)
    : QWidget(mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("AreaManager"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_setupData = std::make_unique<SetupData>(std::move(factory));
    // One timer for the delayed communication warning: re-arming it replaces
    // the warning of an earlier attempt, and a later successful
    // re-initialisation or a device that goes away cancels it.
    m_attachFailureTimer = new QTimer(this);
    m_attachFailureTimer->setSingleShot(true);
    m_attachFailureTimer->setInterval(kAttachRetryDelayMs);
    connect(m_attachFailureTimer, &QTimer::timeout, this, [this] { showDisable(true); });
    // Mute and solo gestures read the modifier keys when the click is handled.
    if (MuteSolo *muteSolo = m_setupData->muteSolo())
        muteSolo->setModifierReader([] { return KeyboardState::modifiers(); });
    // The scene files ask the user through the toolkit's dialogs.
    if (SceneMemory *scenes = m_setupData->sceneMemory())
        scenes->setFileUi(std::make_unique<SceneFileDialogs>());
    // The effect assignments open their editors under this widget's window.
    m_setupData->setEffectEditorHost(std::make_unique<EffectWindowHost>(this));

    buildAreas();
    layOutAreas();
    new HistoryController(this, m_setupData.get());
    new SectionNavigation(
        this,
        [this]() -> QList<QWidget *> {
            return {m_toolArea, m_mixerArea, m_dawMasterArea, m_setupView, m_aboutView};
        },
        m_mixerArea, static_cast<DawMasterArea *>(m_dawMasterArea.data())->masterUnit());

    connect(m_setupData.get(), &SetupData::digitalLayoutChanged, this,
            &AreaManager::slotDigitalLayoutChanged);
    m_digitalModeNotifier =
        new NotificationController(m_setupData->memoryApi(), this, ParamId::kDigitalMode, 0,
                                   &AreaManager::slotDigitalModeChanged);

    connect(m_setupData.get(), &SetupData::viewTypeChanged, this,
            &AreaManager::slotViewTypeChanged);
    applyViewType();

    // Without a driver component nothing of the device can be used: that is
    // the "no device" state the rest of the program already handles.
    kxdriver::IDeviceApi *device = m_setupData->deviceApi();
    if (device) {
        m_statusObserver = std::make_unique<StatusObserver>(this);
        device->AdviseStatus(m_statusObserver.get());
    }
    if (!device || device->IsDeviceMissing())
        showMask(true, true);
}

AreaManager::~AreaManager()
{
    // Its hub is advised on the device through SetupData; it goes before the
    // link ends.
    m_remoteControl.reset();
    m_midiLearnMenu.reset();
    m_midiControl.reset();
    if (kxdriver::IDeviceApi *device = m_setupData->deviceApi()) {
        device->End();
        if (m_statusObserver)
            device->UnadviseStatus(m_statusObserver.get());
    }
    deleteEffectEditors();
    // The members' declared order does the rest.
}

void AreaManager::buildAreas()
{
    m_toolArea = new ToolArea(this, m_setupData.get());
    m_toolArea->setMinimumSize(0, kToolAreaHeight);
    m_toolArea->setMaximumSize(991, kToolAreaHeight);

    m_scrollArea = new ScrollArea(this);
    m_scrollArea->setMinimumSize(0, 0);
    m_scrollArea->setMaximumSize(816, kMixerHeight);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAutoFillBackground(true);
    // The row fixes its own width by the digital layout (1224 for 24 strips).
    m_mixerArea = new MixerArea(nullptr, m_setupData.get(), true);
    m_mixerArea->setFixedHeight(kMixerHeight);
    m_scrollArea->setWidget(m_mixerArea);
    // The meter view shows the lower part of the row; re-apply the position
    // whenever the range follows a resize (deferred while hidden).
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_scrollArea->verticalScrollBar()->setValue(m_mixerVerticalPos); });

    auto *scrollBarArea = new ScrollBarArea(this, m_setupData.get());
    m_scrollBarArea = scrollBarArea;
    m_scrollBarArea->setMinimumSize(0, 24);
    m_scrollBarArea->setMaximumSize(814, 24);

    m_dawMasterArea = new DawMasterArea(this, m_setupData.get());
    m_dawMasterArea->setFixedSize(175, 538);

    // The meter view's overview is built when that view is first shown.
    setScrollBars(scrollBarArea->scrollBar(), nullptr);
}

void AreaManager::ensureMeterArea()
{
    if (m_meterArea)
        return;
    auto *meterArea = new MeterArea(this, m_setupData.get());
    m_meterArea = meterArea;
    m_meterArea->setMinimumSize(0, 160);
    m_meterArea->setMaximumSize(814, 160);
    m_mixerColumn->insertWidget(0, m_meterArea);
    // The selection starts where the mixer row is scrolled to.
    ScrollBarController *selection = meterArea->selectionBar();
    {
        const QSignalBlocker blocker(selection);
        selection->setValue(nearestStrip(
            m_scrollBar ? m_scrollBar->value() : m_scrollArea->horizontalScrollBar()->value()));
    }
    setScrollBars(m_scrollBar, selection);
}

void AreaManager::layOutAreas()
{
    auto *mixerColumn = new QVBoxLayout;
    m_mixerColumn = mixerColumn;
    mixerColumn->setSpacing(0);
    mixerColumn->setContentsMargins(0, 0, 0, 0);
    mixerColumn->addWidget(m_scrollArea);
    mixerColumn->addWidget(m_scrollBarArea);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(mixerColumn);
    row->addWidget(m_dawMasterArea);

    auto *top = new QVBoxLayout(this);
    top->setSpacing(0);
    top->setContentsMargins(2, 2, 2, 1);
    top->addWidget(m_toolArea);
    top->addLayout(row);

    // Hidden under the setup and about views, the mixer row keeps its place
    // in the layout.
    for (QWidget *area :
         {static_cast<QWidget *>(m_scrollArea), static_cast<QWidget *>(m_scrollBarArea),
          static_cast<QWidget *>(m_dawMasterArea)}) {
        QSizePolicy policy = area->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        area->setSizePolicy(policy);
    }
}

void AreaManager::setScrollBars(QAbstractSlider *scrollBar, QAbstractSlider *selectionBar)
{
    if (m_scrollBar)
        disconnect(m_scrollBar, nullptr, this, nullptr);
    if (m_selectionBar)
        disconnect(m_selectionBar, nullptr, this, nullptr);
    m_scrollBar = scrollBar;
    m_selectionBar = selectionBar;
    if (scrollBar) {
        connect(scrollBar, &QAbstractSlider::valueChanged, this, &AreaManager::slotScrollChanged);
        connect(scrollBar, &QAbstractSlider::sliderReleased, this,
                &AreaManager::slotSliderReleased);
    }
    if (selectionBar)
        connect(selectionBar, &QAbstractSlider::valueChanged, this,
                &AreaManager::slotMeterAreaScrollChanged);
}

int AreaManager::nearestStrip(int pixels)
{
    return pixels / kStripWidth + (pixels % kStripWidth >= 26 ? 1 : 0);
}

QSize AreaManager::windowSizeFor(int viewType, int channelCount)
{
    if (viewType != 0 && viewType != 1)
        return {kFullWidth, kFullHeight};
    return {mixerWidth(channelCount) + 179, viewType == 0 ? kFullHeight : kMeterViewHeight};
}

// --- views --------------------------------------------------------------

void AreaManager::applyViewType()
{
    const int type = m_setupData->viewType();
    // The setup and about views cover the mixer row; hidden, its controls
    // take no focus and no keys, and readers see them as not showing.
    const bool mixerRow = type == 0 || type == 1;
    m_scrollArea->setVisible(mixerRow);
    m_scrollBarArea->setVisible(mixerRow);
    m_dawMasterArea->setVisible(mixerRow);
    if (mixerRow) {
        const bool meterView = type == 1;
        const int count = m_setupData->channelCount();
        const int rowHeight = meterView ? kMeterViewMixerHeight : kMixerHeight;
        if (meterView)
            ensureMeterArea();
        if (m_meterArea)
            m_meterArea->setVisible(meterView);
        m_scrollArea->resize(mixerWidth(count), rowHeight);
        m_dawMasterArea->setFixedSize(175, meterView ? 387 : 538);
        m_mixerVerticalPos = meterView ? kMeterViewMixerPos : 0;
        m_scrollArea->verticalScrollBar()->setValue(m_mixerVerticalPos);
        // The meter view shows only the lower part of the strips.
        ViewScope::clip(m_mixerArea, QRect(0, m_mixerVerticalPos, m_mixerArea->width(), rowHeight));
        resizeWindow(windowSizeFor(type, count));
        return;
    }
    if (m_meterArea)
        m_meterArea->hide();
    if (type == 2) {
        if (m_setupView) {
            m_setupView->update();
            return;
        }
        auto *setupView = new SetupView(m_mainWindow, m_setupData.get());
        connect(setupView, &SetupView::remoteControlRequested, this,
                &AreaManager::openRemoteControlPage);
        connect(setupView, &SetupView::sceneFileDropped, this, &AreaManager::openSceneFile);
        if (m_midiControl)
            MidiSetupButton::attach(setupView, m_midiControl.get(), m_mainWindow);
        m_setupView = setupView;
        m_setupView->move(kViewPos);
        m_setupView->show();
        if (m_mask)
            m_mask->raise(); // a mask stays above every view
        resizeWindow({kFullWidth, kFullHeight});
        return;
    }
    if (type == 3 && !m_aboutView) {
        auto *aboutView = new AboutView(m_mainWindow, m_setupData.get(), this);
        connect(aboutView, &AboutView::sceneFileDropped, this, &AreaManager::openSceneFile);
        m_aboutView = aboutView;
        m_aboutView->move(kViewPos);
        m_aboutView->show();
        if (m_mask)
            m_mask->raise();
        resizeWindow({kFullWidth, kFullHeight});
    }
}

void AreaManager::resizeWindow(const QSize &size)
{
    QWidget *window = parentWidget();
    if (window) {
        window->setMinimumSize(size);
        window->setMaximumSize(size);
        window->resize(size);
    }
    resize(size);
    // A mask keeps covering every view, whatever the new size: a strip left
    // uncovered would take presses while the device cannot be used.
    if (m_mask)
        m_mask->setGeometry(maskRect());
}

void AreaManager::slotViewTypeChanged(int)
{
    // Both views delete themselves when closed.
    if (m_aboutView)
        m_aboutView->close();
    if (m_setupView)
        m_setupView->close();
    m_aboutView = nullptr;
    m_setupView = nullptr;
    applyViewType();
    const int type = m_setupData->viewType();
    const QString views[] = {tr("Mixer view"), tr("Meter view"), tr("Setup view"),
                             tr("About view")};
    if (type >= 0 && type < 4)
        ReaderAnnouncement::say(this, views[type]);
}

void AreaManager::slotDigitalLayoutChanged()
{
    applyViewType();
}

void AreaManager::slotDigitalModeChanged(UINT32)
{
    m_setupData->updateDigitalLayout();
    resyncMuteSolo(false);
}

// The present entries change with the layout and the rate: let mute and solo
// follow without saving the states they would otherwise save.
void AreaManager::resyncMuteSolo(bool force)
{
    const HistoryPause followingTheDevice(m_setupData->history());
    if (MuteSolo *muteSolo = m_setupData->muteSolo())
        muteSolo->resync(true, force);
}

// --- scroll positions -----------------------------------------------------

void AreaManager::slotScrollChanged(int pos)
{
    m_scrollArea->horizontalScrollBar()->setValue(pos);
    if (m_selectionBar) {
        const QSignalBlocker blocker(m_selectionBar);
        m_selectionBar->setValue(nearestStrip(pos));
    }
}

void AreaManager::slotSliderReleased()
{
    const int snapped = nearestStrip(m_scrollArea->horizontalScrollBar()->value()) * kStripWidth;
    m_scrollArea->horizontalScrollBar()->setValue(snapped);
    if (m_scrollBar)
        m_scrollBar->setValue(snapped);
}

void AreaManager::slotMeterAreaScrollChanged(int pos)
{
    if (m_scrollBar)
        m_scrollBar->setValue(pos * kStripWidth);
}

// --- scene files ----------------------------------------------------------

void AreaManager::dragEnterEvent(QDragEnterEvent *event)
{
    if (SceneFileDrop::acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
}

void AreaManager::dropEvent(QDropEvent *event)
{
    // Only the first item counts. It is handed over even when it no longer
    // qualifies (removed since the drag began), so the user is told.
    openSceneFile(SceneFileDrop::firstLocalPath(event->mimeData()));
    event->acceptProposedAction();
}

ToolArea *AreaManager::toolArea() const
{
    return m_toolArea;
}

void AreaManager::openSceneFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (SceneFileDrop::isSceneFile(path)) {
        if (SceneMemory *scenes = m_setupData->sceneMemory()) {
            // A file from outside replaces the stored scenes as the open
            // command does, so it asks first as that command does; a file
            // that is no scene file inside is refused without the question.
            if (SceneMemory::isSceneFile(path) && !m_toolArea->saveChangesFirst(path))
                return;
            if (scenes->loadSceneFile(this, path, false))
                m_toolArea->noteSceneFile(path);
            m_toolArea->slotUpdateSceneList();
        }
        return;
    }
    // An effect preset goes to its effect's editor, after the caller is done:
    // the channel menu waits for the user, and a second start that handed the
    // file over waits for its answer until the caller returns.
    if (PresetFileOpener::isPresetPath(path)) {
        QTimer::singleShot(0, this,
                           [this, path] { PresetFileOpener(m_setupData.get(), this).open(path); });
        return;
    }
    MyMessageBox::warning(this, tr("Invalid file."), QMessageBox::Ok);
}

void AreaManager::readSettings(QXmlStreamReader &reader)
{
    DevSettings::restore(*m_setupData, reader, [this] { m_toolArea->slotUpdateSceneList(); });
}

void AreaManager::writeSettings(QXmlStreamWriter &writer)
{
    // The open editors give their positions; a closed one left its last
    // position in the setting values when it went.
    std::optional<QPoint> fxWindow0;
    std::optional<QPoint> reverbWindow;
    if (EffectManager *effects = m_setupData->effectManager()) {
        if (EffectEditor *editor = effects->editor(0))
            fxWindow0 = editor->editorPosition();
    }
    if (MasterEffectManager *reverb = m_setupData->masterEffectManager()) {
        if (EffectEditor *editor = reverb->editor())
            reverbWindow = editor->editorPosition();
    }
    DevSettings::save(*m_setupData, writer, fxWindow0, reverbWindow);
}

// --- device link ----------------------------------------------------------

bool AreaManager::isNoDeviceShown() const
{
    return m_mask && m_maskWithText;
}

QRect AreaManager::maskRect() const
{
    const QRect manager = geometry();
    return QRect(QPoint(0, kMaskTop), QPoint(manager.right(), manager.bottom()));
}

MaskWidget *AreaManager::createMask(bool withText)
{
    auto *mask = new MaskWidget(parentWidget(), maskRect(), withText ? kNoDeviceColour : kDimColour,
                                withText ? tr("No device found.") : QString());
    return mask;
}

void AreaManager::showMask(bool show, bool withText)
{
    if (FamilySettings::useDriver() == 0)
        return;
    if (m_mask) {
        if (m_maskWithText != withText) {
            delete m_mask;
            m_mask = createMask(withText);
            m_maskWithText = withText;
        }
        if (show) {
            m_mask->show();
            m_mask->raise();
            m_setupData->setBlind(true);
            reportState();
            return;
        }
        delete m_mask;
    } else {
        m_maskWithText = withText;
        if (show) {
            m_mask = createMask(withText);
            m_mask->show();
            m_mask->raise();
            m_setupData->setBlind(true);
            reportState();
            return;
        }
    }
    m_setupData->setBlind(false);
    reportState();
}

void AreaManager::showDisable(bool showMsg)
{
    if (m_mask && m_maskWithText)
        return;
    showMask(true, false);
    // The box runs a modal loop in which the device keeps reporting: a
    // failure seen meanwhile does not stack a second box on the first.
    if (!showMsg || m_communicationBoxOpen)
        return;
    m_communicationBoxOpen = true;
    MyMessageBox::warning(this,
                          tr("Failed to communicate to %1.\nPlease restart %1 and ctrlDesk.")
                              .arg(QStringLiteral("KX460")),
                          QMessageBox::Ok);
    m_communicationBoxOpen = false;
}

void AreaManager::showDisable()
{
    showDisable(true);
}

void AreaManager::disable()
{
    if (!m_mask || !m_maskWithText)
        showMask(true, false);
    // Asking also makes a component whose link is down reconnect.
    if (kxdriver::IMemoryApi *memory = m_setupData->memoryApi()) {
        if (memory->QueryState() == 0)
            memory->QueryCount();
    }
}

QList<QWidget *> AreaManager::transientWindows() const
{
    // Every window apart from the main window and the effect editors (their
    // managers close those) that can act on the device.
    QList<QWidget *> windows;
    if (m_toolArea) {
        if (QWidget *store = m_toolArea->sceneStoreDialog())
            windows << store;
        if (QWidget *import = m_toolArea->importSceneDialog())
            windows << import;
    }
    return windows;
}

void AreaManager::closeTransientWindows()
{
    requestCloseEffectEditors();
    for (QWidget *window : transientWindows()) {
        // A window that runs a dialog of its own (a question, a file dialog)
        // is in the middle of a call that still uses it: it checks the device
        // itself when that dialog returns.
        if (hasOpenDialogChild(window))
            continue;
        QCoreApplication::postEvent(window, new QCloseEvent);
    }
}

bool AreaManager::hasOpenDialogChild(const QWidget *window)
{
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>();
    return std::any_of(dialogs.cbegin(), dialogs.cend(),
                       [](const QDialog *dialog) { return dialog->isVisible(); });
}

void AreaManager::requestCloseEffectEditors()
{
    if (EffectManager *effects = m_setupData->effectManager())
        effects->requestCloseEditors();
    if (MasterEffectManager *reverb = m_setupData->masterEffectManager())
        reverb->requestCloseEditor();
}

void AreaManager::deleteEffectEditors()
{
    if (EffectManager *effects = m_setupData->effectManager())
        effects->deleteEditors();
    if (MasterEffectManager *reverb = m_setupData->masterEffectManager())
        reverb->deleteEditor();
}

void AreaManager::deviceGone()
{
    m_attachFailureTimer->stop();
    m_setupData->setBlind(true);
    showMask(true, true);
    disable();
    closeTransientWindows();
}

void AreaManager::devicePresent()
{
    if (m_setupData->inUseByOther())
        return;
    m_setupData->setBlind(false);
    showMask(false, true);
    reinitialize();
}

bool AreaManager::reinitialize()
{
    if (FamilySettings::useDriver() == 0)
        return false;
    kxdriver::IMemoryApi *memory = m_setupData->memoryApi();
    if (!memory || memory->QueryState() == 0)
        return false;
    if (kxdriver::failed(memory->Attach())) {
        m_attachFailureTimer->start();
        return false;
    }
    m_attachFailureTimer->stop();
    if (kxdriver::IDeviceApi *device = m_setupData->deviceApi()) {
        int32_t hz = 0;
        device->GetSampleRate(&hz);
        // A rate the map does not know counts as the highest.
        const int known = MixerParamMap::samplingIndexOfRate(hz);
        const int index = known < 0 ? 3 : known;
        if (index != m_setupData->samplingFrequency()) {
            m_setupData->setSamplingFrequency(index);
            m_setupData->updateDigitalLayout();
            resyncMuteSolo(true);
        }
        const QByteArray identification = SetupData::identificationBytes();
        device->SendCommand(kxdriver::kCmdOpenSession, nullptr, 0);
        device->SendCommand(kxdriver::kCmdIdentify,
                            reinterpret_cast<const uint8_t *>(identification.constData()),
                            uint32_t(identification.size()));
        device->SendCommand(kxdriver::kCmdResync, nullptr, 0);
        device->SendCommand(kxdriver::kCmdRequestVersions, nullptr, 0);
        // Only a real mix: a mix of 4 would address id 20, the reverb send.
        const int mix = m_setupData->outputChannel();
        if (MixerParamMap::isValidMix(mix)) {
            memory->SetParam(ParamId::kMasterSelectedMix, 0, mix, 0, 0, 1);
            memory->SetParam(ParamId::kDawSelectedMix, 0, mix, 0, 0, 1);
        }
        device->Begin();
    }
    if (m_mask) {
        m_setupData->setBlind(false);
        delete m_mask;
    }
    reportState();
    return true;
}

void AreaManager::samplingRateReported(int index)
{
    m_setupData->setSamplingFrequency(index);
    m_setupData->updateDigitalLayout();
    resyncMuteSolo(false);
}

void AreaManager::customEvent(QEvent *event)
{
    const auto *status = dynamic_cast<StatusObserverEvent *>(event);
    if (!status) {
        QWidget::customEvent(event);
        return;
    }
    switch (int(event->type())) {
    case CustomEventTypes::kStoreCompleted:
        m_toolArea->finishStore();
        break;
    case CustomEventTypes::kFirmwareVersions:
        if (!m_sceneFileOpened) {
            m_sceneFileOpened = true;
            openSceneFile(m_mainWindow ? m_mainWindow->scenePath() : QString());
        }
        break;
    case CustomEventTypes::kConnection:
        if (status->value() == 0)
            deviceGone();
        else
            devicePresent();
        break;
    case CustomEventTypes::kSamplingRate:
        if (status->value() >= 0 && status->value() <= 3)
            samplingRateReported(status->value());
        break;
    default:
        break;
    }
}

// --- window events --------------------------------------------------------

void AreaManager::showEvent(QShowEvent *event)
{
    // The open effect editors follow the main window (restored).
    if (EffectManager *effects = m_setupData->effectManager())
        effects->showEditors();
    if (MasterEffectManager *reverb = m_setupData->masterEffectManager())
        reverb->showEditor();
    QWidget::showEvent(event);
}

void AreaManager::hideEvent(QHideEvent *event)
{
    // ... and hide with it (minimised).
    if (EffectManager *effects = m_setupData->effectManager())
        effects->hideEditors();
    if (MasterEffectManager *reverb = m_setupData->masterEffectManager())
        reverb->hideEditor();
    QWidget::hideEvent(event);
}

void AreaManager::closeEvent(QCloseEvent *event)
{
    if (kxdriver::IMemoryApi *memory = m_setupData->memoryApi())
        memory->ClearChanged();
    event->accept();
    emit closed();
}

// A line per link state change in the log category kx460.state (switched on
// with QT_LOGGING_RULES="kx460.state.info=true"), for end-to-end checks and
// field diagnosis.
void AreaManager::reportState() const
{
    if (!lcState().isInfoEnabled())
        return;
    const char *mask = !m_mask ? "none" : m_maskWithText ? "no-device" : "dimmed";
    qCInfo(lcState, "kx460-state mask=%s blind=%d", mask, m_setupData->blind() ? 1 : 0);
}

void AreaManager::startRemoteControl()
{
    if (m_remoteControl || !m_setupData->memoryApi())
        return;
    m_remoteControl = std::make_unique<RemoteControlService>(m_setupData.get());
    m_remoteControl->applyPreferences();
}

void AreaManager::startMidiControl()
{
    if (m_midiControl || !m_setupData->memoryApi())
        return;
    m_midiControl = std::make_unique<MidiControlService>(m_setupData.get());
    m_midiControl->applyPreferences();
    m_midiLearnMenu = std::make_unique<MidiLearnMenu>(m_midiControl.get());
    QCoreApplication::instance()->installEventFilter(m_midiLearnMenu.get());
}

void AreaManager::openRemoteControlPage()
{
    if (!m_remoteControl)
        return;
    auto *page = new RemoteControlDialog(m_remoteControl.get(), m_mainWindow);
    page->move(m_mainWindow->geometry().center() - page->rect().center());
    page->show();
}

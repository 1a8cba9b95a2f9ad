/*
 * Changes the zoom of the running editor by restarting it, and puts back what was shown once the
 * new window exists. Shortcuts and the zoom list end in choose, which stores the step, compares
 * what fits with what is shown, and either stays or hands the view and open editors over through
 * the environment. The next controller takes that hand-over in its constructor: the view returns
 * at once, the effect editors only after the firmware event reaches the area manager. The zoom
 * figures come from ZoomStart::state(), so ZoomStart::apply() has to run first.
 */
#include "app/ZoomController.h"

#include "app/AreaManager.h"
#include "app/InPlaceRestart.h"
#include "app/MyMessageBox.h"
#include "app/ToolArea.h"
#include "app/ZoomPreferences.h"
#include "app/ZoomStart.h"
#include "app/ZoomSteps.h"
#include "controls/ToggleButtonController.h"
#include "device/CustomEventTypes.h"
#include "device/LogCategories.h"
#include "device/SetupData.h"
#include "effects/EffectEditor.h"
#include "effects/EffectManager.h"
#include "effects/MasterEffectManager.h"

#include <QApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// Holds the pointer that instance() returns; the constructor sets it and the destructor clears it.
ZoomController *&running()
{
    static ZoomController *controller = nullptr;
    return controller;
}

} // namespace

ZoomController::ZoomController(QWidget *window, AreaManager *areas)
    : QObject(window),
      m_window(window),
      m_areas(areas),
      m_setupData(areas ? areas->setupData() : nullptr)
{
    running() = this;
    addShortcuts();
    if (ZoomHandOver::takeFromEnvironment(&m_handOver)) {
        restoreView();
        // A negative effect channel means that no effect editor was open. The event filter is
        // installed only when there is an editor to bring back.
        m_editorsPending = m_handOver.effectChannel >= 0 || m_handOver.reverbOpen;
        if (m_editorsPending && areas)
            areas->installEventFilter(this);
    }
    const ZoomStart::State &start = ZoomStart::state();
    if (start.applied > ZoomSteps::kSmallest)
        keepOnScreen();
    if (start.applied < start.chosen) {
        const QString key = ZoomStart::noticeKey(start);
        // After the window is shown, from the event loop.
        QTimer::singleShot(
            0, this, [this, start, key] { tellDoesNotFit(start.chosen, start.applied, key); });
    }
}

ZoomController::~ZoomController()
{
    // A controller created later may have taken the place already; its registration must survive
    // this one's end.
    if (running() == this)
        running() = nullptr;
}

ZoomController *ZoomController::instance()
{
    return running();
}

int ZoomController::applied() const
{
    return ZoomStart::state().applied;
}

void ZoomController::addShortcuts()
{
    // The shortcuts belong to the main window, so they end with it.
    const auto bind = [this](const QKeySequence &keys, void (ZoomController::*action)()) {
        auto *shortcut = new QShortcut(keys, m_window);
        // In every window of the editor: effect editors, the manual.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), &ZoomController::zoomIn);
    // Ctrl and the key that carries "+" without Shift on most layouts.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), &ZoomController::zoomIn);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), &ZoomController::zoomOut);
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), &ZoomController::zoomToDefault);
}

void ZoomController::keepOnScreen()
{
    if (!m_window)
        return;
    // A position on no screen yields null, and the window is then left where it is.
    const QScreen *screen = QGuiApplication::screenAt(m_window->pos());
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect placed(m_window->pos(), m_window->size());
    if (available.contains(placed))
        return;
    // Moves the window only as far as needed: on an area 0 to 1919, a window 1600 wide at x 500
    // goes to 320. If it is larger than the area, the left and top edges win, which keeps its
    // upper left corner visible.
    const int x =
        std::max(available.left(), std::min(placed.left(), available.right() - placed.width() + 1));
    const int y =
        std::max(available.top(), std::min(placed.top(), available.bottom() - placed.height() + 1));
    m_window->move(x, y);
}

// Works out which step fits the screen the window is on now, which may differ from the one
// measured at the start. `key` is filled for that same screen, and stays untouched when there is
// no screen.
int ZoomController::fittingNow(int chosen, QString *key) const
{
    const QScreen *screen = m_window ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return applied();
    ZoomStart::State state = ZoomStart::state();
    state.chosen = chosen;
    // The geometry is in scaled units; times the ratio it becomes screen pixels, as in
    // ZoomStart::State. 1280x720 at ratio 1.5 gives 1920x1080.
    state.available =
        (QSizeF(screen->availableGeometry().size()) * screen->devicePixelRatio()).toSize();
    *key = ZoomStart::noticeKey(state);
    return ZoomSteps::fitting(chosen, state.available, ZoomStart::largestWindow());
}

// Percentages that are not a zoom step are ignored. A valid one is stored even when it does not
// fit: with 100 shown and 200 asked for but only 100 fitting, 200 is stored, the notice is raised
// and 100 is returned without a restart.
int ZoomController::choose(int percent)
{
    if (!ZoomSteps::isStep(percent))
        return applied();
    QString key;
    const int fits = fittingNow(percent, &key);
    ZoomPreferences::setChosen(percent);
    if (fits == applied() || !m_window) {
        if (fits < percent)
            tellDoesNotFit(percent, fits, key);
        return applied();
    }
    // A step that does not fit is told of by the restarted window.
    qCInfo(lcSkin, "zoom %d %% -> %d %%: the window restarts in place", applied(), fits);
    // The hand-over and the restart request must be in place before the close below, since the
    // program quits right after it.
    currentHandOver().putInEnvironment();
    InPlaceRestart::request();
    emit restarting(fits);
    // After the list or shortcut that asked has finished its own handling.
    QTimer::singleShot(0, m_window.data(), [window = m_window] {
        if (!window)
            return;
        // close() returns false when the window refuses. The request and the environment entry are
        // then withdrawn, or a later ordinary exit would still carry them.
        if (window->close()) {
            QCoreApplication::quit();
        } else {
            // The window stays (the user kept it open): no restart.
            InPlaceRestart::cancel();
            qunsetenv(ZoomHandOver::kEnvironment);
        }
    });
    return fits;
}

void ZoomController::zoomIn()
{
    // A modal dialog keeps its own keys; it would be lost with the window.
    if (QApplication::activeModalWidget())
        return;
    choose(ZoomSteps::next(applied()));
}

void ZoomController::zoomOut()
{
    if (QApplication::activeModalWidget())
        return;
    // Steps count from the zoom shown, not the one stored: with 200 stored but a smaller step
    // shown, Ctrl+minus goes to the step below the shown one.
    choose(ZoomSteps::previous(applied()));
}

void ZoomController::zoomToDefault()
{
    if (QApplication::activeModalWidget())
        return;
    choose(ZoomStart::state().screenDefault);
}

// Records the view and the open editors. Without setup data, or for an editor that is not open,
// the fields keep their defaults.
ZoomHandOver ZoomController::currentHandOver() const
{
    ZoomHandOver handOver;
    if (!m_setupData)
        return handOver;
    handOver.viewType = m_setupData->viewType();
    if (const EffectManager *effects = m_setupData->effectManager()) {
        if (effects->editor(0))
            handOver.effectChannel = effects->editedChannel(0);
    }
    if (const MasterEffectManager *master = m_setupData->masterEffectManager())
        handOver.reverbOpen = master->editor() != nullptr;
    return handOver;
}

void ZoomController::restoreView()
{
    // Nothing to do when the handed-over view is already the current one.
    if (!m_setupData || m_handOver.viewType == m_setupData->viewType())
        return;
    // Through the tool area's view key, as a click would, so that the key
    // shows the view.
    ToolArea *tools = m_areas ? m_areas->toolArea() : nullptr;
    if (ToggleButtonController *key = tools ? tools->viewButton(m_handOver.viewType) : nullptr)
        key->setChecked(true);
    else
        m_setupData->setViewType(m_handOver.viewType);
}

// Waits for the first firmware event on the area manager, then removes itself so that later
// reports do not reopen editors the user has closed. The event is passed on, not swallowed.
bool ZoomController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editorsPending && int(event->type()) == CustomEventTypes::kFirmwareVersions) {
        m_editorsPending = false;
        watched->removeEventFilter(this);
        // Once the area manager has handled the report itself.
        QTimer::singleShot(0, this, &ZoomController::restoreEditors);
    }
    return QObject::eventFilter(watched, event);
}

// The channel editor and the reverb editor are restored independently; either may be absent from
// the hand-over.
void ZoomController::restoreEditors()
{
    if (!m_setupData)
        return;
    EffectManager *effects = m_setupData->effectManager();
    if (effects && m_handOver.effectChannel >= 0) {
        effects->slotTFBEffectStateChanged(m_handOver.effectChannel, 2);
        // The channel's edit key shows the editor as its own again.
        effects->slotEffectChannelChanged(m_handOver.effectChannel);
    }
    MasterEffectManager *master = m_setupData->masterEffectManager();
    if (master && m_handOver.reverbOpen) {
        master->slotMasterEffectStateChanged(MasterEffectManager::kReverbChannel, 2);
        emit master->effectEditValueChanged(MasterEffectManager::kReverbChannel, 2);
    }
}

void ZoomController::tellDoesNotFit(int chosen, int fits, const QString &key)
{
    if (ZoomPreferences::noticeGiven(key))
        return;
    // The key joins the chosen step and the screen size, so the same step is announced again on a
    // screen of another size. It is recorded before the box opens.
    ZoomPreferences::setNoticeGiven(key);
    auto *box =
        new MyMessageBox(m_window, QMessageBox::Information,
                         tr("At %1 % the window does not fit the screen; it is shown at %2 %.")
                             .arg(chosen)
                             .arg(fits),
                         QMessageBox::Ok);
    box->setObjectName(QStringLiteral("ZoomDoesNotFitBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the box has to delete itself on closing.
    box->open();
}

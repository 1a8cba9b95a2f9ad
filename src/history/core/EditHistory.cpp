#include "history/EditHistory.h"

#include "ParamTable.h"
#include "device/EffectParamIds.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "history/HistoryMemoryApi.h"
#include "history/StepLabel.h"
#include "mixer/ParamId.h"
#include "scenes/SceneMemory.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimer>

namespace {

// Every address a client may write: the mixer, the setup and the effect units (the patches
// 5 and 6 included: they change through effect assignment), without the values only the
// device sets (phantom power, gain reduction).
const QList<HistoryAddress> &writableAddresses()
{
    static const QList<HistoryAddress> addresses = [] {
        QList<HistoryAddress> list;
        for (quint16 id = 0; id < kxvdev::ParamTable::kIdLimit; ++id) {
            const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id);
            if (!info || info->readOnly)
                continue;
            for (quint16 channel = 0; channel < info->channels; ++channel)
                list.append({id, channel});
        }
        return list;
    }();
    return addresses;
}

bool isPatch(quint16 id)
{
    return id == ParamId::kInsFxPatch || id == ParamId::kMonFxPatch;
}

bool isUnitParam(quint16 id)
{
    return id >= kxdriver::kChStripFirstId && id <= kxdriver::kChStripLastId;
}

// A level that a wheel or the arrow keys move in many small writes.
bool isLevel(quint16 id)
{
    const kxvdev::ParamInfo *info = kxvdev::ParamTable::info(id);
    return info && !info->choices && info->format != kxvdev::ParamFormat::Switch
        && info->format != kxvdev::ParamFormat::Patch;
}

} // namespace

EditHistory::EditHistory(SetupData *setup, kxdriver::IMemoryApi *device, QObject *parent)
    : QObject(parent), m_setup(setup), m_device(device), m_closeTimer(new QTimer(this))
{
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(0);
    connect(m_closeTimer, &QTimer::timeout, this, [this] {
        if (m_depth == 0)
            closeOpenStep();
    });
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_clock = [clock] { return clock->elapsed(); };
}

EditHistory::~EditHistory() = default;

void EditHistory::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

// --- recording ------------------------------------------------------------------

void EditHistory::openStep()
{
    if (m_open)
        return;
    m_open.emplace();
    m_openIndex.clear();
    // A labelled group or a gesture is a step of its own; a client's labelless writes may
    // join into one while a burst lasts.
    m_openGrouped = m_gesture || !m_groupLabel.isEmpty();
    m_open->source = m_groupSource;
    // The solo logic saves the mutes before its first write: the editor state before a step
    // is the one the last step (or undo) left.
    if (m_idle.savedMutes.isEmpty())
        m_idle = captureState(false);
    m_open->stateBefore = m_idle;
    if (m_wantScenes)
        m_open->stateBefore = withScenes(m_idle);
}

HistoryEditorState EditHistory::withScenes(HistoryEditorState state) const
{
    const HistoryEditorState now = captureState(true);
    state.scenes = now.scenes;
    state.currentScene = now.currentScene;
    return state;
}

void EditHistory::aboutToWrite(const QList<HistoryAddress> &addresses)
{
    if (!isRecording())
        return;
    openStep();
    for (const HistoryAddress &address : addresses.isEmpty() ? writableAddresses() : addresses) {
        // The master's and the DAW's selected mix follow the mix the editor shows.
        if (address.id == ParamId::kDawSelectedMix || address.id == ParamId::kMasterSelectedMix)
            continue;
        const quint32 k = key(address.id, address.channel);
        if (m_openIndex.contains(k))
            continue;
        bool ok = false;
        const int value = read(address.id, address.channel, &ok);
        if (!ok)
            continue;
        m_openIndex.insert(k, int(m_open->changes.size()));
        m_open->changes.append({address.id, address.channel, value, value});
    }
}

void EditHistory::written(const QList<HistoryAddress> &addresses)
{
    if (!isRecording() || !m_open)
        return;
    for (const HistoryAddress &address : addresses.isEmpty() ? writableAddresses() : addresses) {
        const auto found = m_openIndex.constFind(key(address.id, address.channel));
        if (found == m_openIndex.constEnd())
            continue;
        bool ok = false;
        const int value = read(address.id, address.channel, &ok);
        if (ok)
            m_open->changes[*found].after = value;
    }
    m_open->lastWriteMs = m_clock();
    armClose();
}

void EditHistory::snapshotWritten(const QByteArray &before, const QByteArray &after)
{
    if (!isRecording() || !m_open)
        return;
    if (m_open->snapshotBefore.isEmpty())
        m_open->snapshotBefore = before;
    m_open->snapshotAfter = after;
}

void EditHistory::armClose()
{
    if (m_depth == 0)
        m_closeTimer->start();
}

// --- groups -------------------------------------------------------------------------

void EditHistory::beginGroup(const QString &label, const QString &source, bool scenes)
{
    // A remote client's write while the user holds the mouse is the client's step, not part
    // of the user's: the user's step waits aside until the client's is done.
    if (m_depth > 0 && !source.isEmpty() && source != m_groupSource && !m_aside) {
        m_aside = Aside{std::exchange(m_open, std::nullopt),
                        std::exchange(m_openIndex, {}),
                        m_openGrouped,
                        std::exchange(m_groupLabel, {}),
                        std::exchange(m_groupSource, {}),
                        std::exchange(m_wantScenes, false),
                        std::exchange(m_depth, 0),
                        std::exchange(m_gesture, false)};
    }
    // Writes of this turn before the group are a step of their own.
    if (m_depth == 0) {
        closeOpenStep();
        m_idle = captureState(false);
    }
    ++m_depth;
    if (m_groupLabel.isEmpty())
        m_groupLabel = label;
    if (m_groupSource.isEmpty())
        m_groupSource = source;
    if (scenes) {
        m_wantScenes = true;
        // The scene memory may change without any write: the step begins here. A step already
        // open (a gesture) keeps the scene memory from before this group.
        if (!m_open)
            openStep();
        else if (!m_open->stateBefore.scenes)
            m_open->stateBefore = withScenes(m_open->stateBefore);
    }
}

void EditHistory::endGroup()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    closeOpenStep();
    if (m_aside) {
        Aside aside = std::move(*m_aside);
        m_aside.reset();
        m_open = std::move(aside.open);
        m_openIndex = std::move(aside.index);
        m_openGrouped = aside.grouped;
        m_groupLabel = aside.label;
        m_groupSource = aside.source;
        m_wantScenes = aside.wantScenes;
        m_depth = aside.depth;
        m_gesture = aside.gesture;
    }
}

void EditHistory::pause()
{
    ++m_paused;
}

void EditHistory::resume()
{
    if (m_paused > 0 && --m_paused == 0)
        m_idle = captureState(false);
}

void EditHistory::beginGesture()
{
    // A press whose release never came here (another window took it) ends its gesture.
    endGesture();
    if (m_depth == 0) {
        closeOpenStep();
        m_idle = captureState(false);
    }
    m_gesture = true;
    ++m_depth;
}

void EditHistory::endGesture()
{
    if (!m_gesture)
        return;
    m_gesture = false;
    // What the release itself writes (a button's click) still belongs to the gesture: the step
    // ends when this turn of the event loop is over.
    if (--m_depth == 0) {
        if (m_open)
            m_closeTimer->start();
        else
            closeOpenStep();
    }
}

void EditHistory::closeOpenStep()
{
    m_closeTimer->stop();
    std::optional<HistoryStep> step = std::exchange(m_open, std::nullopt);
    const bool grouped = m_openGrouped;
    const bool scenes = m_wantScenes;
    const QString label = m_groupLabel;
    if (m_depth == 0) {
        m_groupLabel.clear();
        m_groupSource.clear();
        m_wantScenes = false;
    }
    m_openIndex.clear();
    if (!step)
        return;
    step->label = label;
    // Values written in this step that have since settled (a refused write rolled back, a
    // value clamped) count as the device holds them now.
    for (HistoryChange &change : step->changes) {
        bool ok = false;
        const int value = read(change.id, change.channel, &ok);
        if (ok)
            change.after = value;
    }
    if (!step->snapshotBefore.isEmpty())
        step->snapshotAfter = snapshot();
    step->stateAfter = captureState(scenes);
    m_idle = captureState(false);
    step->coalescible = !grouped;
    for (const HistoryChange &change : std::as_const(step->changes))
        step->coalescible = step->coalescible && isLevel(change.id);
    finishStep(std::move(*step));
}

HistoryEditorState EditHistory::captureState(bool scenes) const
{
    HistoryEditorState state;
    if (!m_setup)
        return state;
    if (MuteSolo *muteSolo = m_setup->muteSolo())
        state.savedMutes = muteSolo->savedMutesBytes();
    state.fxInsPoints = m_setup->fxInsPointBytes();
    state.fxTypes = m_setup->chFxTypeBytes();
    if (SceneMemory *memory = m_setup->sceneMemory(); memory && scenes) {
        state.scenes = memory->sceneList();
        state.currentScene = memory->currentScene();
    }
    return state;
}

void EditHistory::finishStep(HistoryStep step)
{
    // An effect unit taken back keeps its values with the step: undone, the channel gets a
    // unit again (maybe another one), which takes them.
    QSet<quint16> releasedUnits;
    for (const HistoryChange &change : std::as_const(step.changes))
        if (isPatch(change.id) && change.before != 0 && change.after != change.before)
            releasedUnits.insert(quint16(change.before - 1));
    QList<HistoryChange> kept;
    for (const HistoryChange &change : std::as_const(step.changes))
        if (change.before != change.after
            || (isUnitParam(change.id) && releasedUnits.contains(change.channel)))
            kept.append(change);
    step.changes = kept;
    const HistoryEditorState &a = step.stateBefore;
    const HistoryEditorState &b = step.stateAfter;
    const bool stateChanged = a.savedMutes != b.savedMutes || a.fxInsPoints != b.fxInsPoints
        || a.fxTypes != b.fxTypes || (a.scenes.has_value() != b.scenes.has_value())
        || (a.scenes && (*a.scenes != *b.scenes || a.currentScene != b.currentScene));
    if (step.changes.isEmpty() && !stateChanged)
        return;

    // A burst on the same levels joins the step before it, which keeps its "before".
    if (step.coalescible && m_mayCoalesce && !m_done.empty()) {
        HistoryStep &front = m_done.front();
        if (front.coalescible && front.source == step.source && sameValues(front, step)
            && step.lastWriteMs - front.lastWriteMs <= kBurstMs) {
            for (int i = 0; i < front.changes.size(); ++i)
                front.changes[i].after = step.changes[i].after;
            front.stateAfter = step.stateAfter;
            front.lastWriteMs = step.lastWriteMs;
            front.label = StepLabel::describe(front, m_device);
            emit changed();
            return;
        }
    }
    if (step.label.isEmpty())
        step.label = StepLabel::describe(step, m_device);
    m_done.push_front(std::move(step));
    while (int(m_done.size()) > kMaxSteps)
        m_done.pop_back();
    m_undone.clear();
    m_mayCoalesce = true;
    emit changed();
}

bool EditHistory::sameValues(const HistoryStep &a, const HistoryStep &b) const
{
    if (a.changes.size() != b.changes.size())
        return false;
    for (int i = 0; i < a.changes.size(); ++i) {
        if (a.changes[i].id != b.changes[i].id || a.changes[i].channel != b.changes[i].channel)
            return false;
    }
    return true;
}

// --- the history ---------------------------------------------------------------------

QString EditHistory::undoLabel(int i) const
{
    return i >= 0 && i < undoCount() ? StepLabel::withSource(m_done[size_t(i)]) : QString();
}

QString EditHistory::redoLabel(int i) const
{
    return i >= 0 && i < redoCount() ? StepLabel::withSource(m_undone[size_t(i)]) : QString();
}

const HistoryStep *EditHistory::undoStep(int i) const
{
    return i >= 0 && i < undoCount() ? &m_done[size_t(i)] : nullptr;
}

QString EditHistory::blockedReason() const
{
    if (!m_device || !m_setup || !m_setup->deviceApi() || m_setup->deviceApi()->IsDeviceMissing())
        return tr("No device found: nothing can be undone or redone.");
    if (m_setup->inUseByOther())
        return tr("Another program is using the KX460: undo and redo wait until the editor "
                  "has it back.");
    if (m_setup->blind())
        return tr("The editor is locked: nothing can be undone or redone now.");
    return QString();
}

bool EditHistory::undo()
{
    return undoTo(0);
}

bool EditHistory::redo()
{
    return redoTo(0);
}

bool EditHistory::undoTo(int i)
{
    return travel(m_done, m_undone, i, false);
}

bool EditHistory::redoTo(int i)
{
    return travel(m_undone, m_done, i, true);
}

bool EditHistory::travel(std::deque<HistoryStep> &from, std::deque<HistoryStep> &to, int i,
                         bool forward)
{
    closeOpenStep();
    if (i < 0 || i >= int(from.size()) || !blockedReason().isEmpty())
        return false;
    for (int n = 0; n <= i; ++n) {
        HistoryStep step = std::move(from.front());
        from.pop_front();
        apply(step, forward);
        to.push_front(std::move(step));
    }
    m_mayCoalesce = false;
    emit changed();
    return true;
}

void EditHistory::clear()
{
    closeOpenStep();
    m_done.clear();
    m_undone.clear();
    m_mayCoalesce = false;
    emit changed();
}

// --- writing a step back ----------------------------------------------------------------

void EditHistory::apply(const HistoryStep &step, bool forward)
{
    m_replaying = true;
    // A step that wrote a whole snapshot goes back with one while nothing else has changed the
    // mixer since; what the snapshot leaves out, and any value changed meanwhile, follows
    // value by value below.
    const QByteArray &from = forward ? step.snapshotBefore : step.snapshotAfter;
    const QByteArray &to = forward ? step.snapshotAfter : step.snapshotBefore;
    if (!from.isEmpty() && !to.isEmpty() && snapshot() == from)
        m_device->SetSnapshot(reinterpret_cast<const uint8_t *>(to.constData()),
                              uint32_t(to.size()), 1);
    QHash<int, int> unitMap;
    applyPatches(step, forward, unitMap);
    applyValues(step, forward, unitMap);
    applyState(forward ? step.stateAfter : step.stateBefore);
    m_idle = captureState(false);
    m_replaying = false;
}

void EditHistory::applyPatches(const HistoryStep &step, bool forward, QHash<int, int> &unitMap)
{
    // The insert and monitor patch of each channel the step touched, as they should be.
    QHash<quint16, std::pair<int, int>> wanted;
    for (const HistoryChange &change : step.changes) {
        if (!isPatch(change.id))
            continue;
        auto it = wanted.find(change.channel);
        if (it == wanted.end())
            it = wanted.insert(change.channel,
                               {read(ParamId::kInsFxPatch, change.channel),
                                read(ParamId::kMonFxPatch, change.channel)});
        (change.id == ParamId::kInsFxPatch ? it->first : it->second) =
            forward ? change.after : change.before;
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const quint16 channel = it.key();
        const auto [ins, mon] = it.value();
        const int insNow = read(ParamId::kInsFxPatch, channel);
        const int monNow = read(ParamId::kMonFxPatch, channel);
        if (ins == insNow && mon == monNow)
            continue;
        if (ins == 0 && mon == 0) {
            m_device->ReleaseEffect(0, channel);
            continue;
        }
        m_device->AssignEffect(0, channel, ins != 0 ? 0 : 1);
        // The device hands out whichever unit is free; the step's unit values follow it.
        const int unit = read(ins != 0 ? ParamId::kInsFxPatch : ParamId::kMonFxPatch, channel);
        const int recorded = ins != 0 ? ins : mon;
        if (unit > 0 && unit != recorded)
            unitMap.insert(recorded - 1, unit - 1);
    }
}

void EditHistory::applyValues(const HistoryStep &step, bool forward, const QHash<int, int> &unitMap)
{
    for (const HistoryChange &change : step.changes) {
        if (isPatch(change.id))
            continue;
        quint16 channel = change.channel;
        if (isUnitParam(change.id))
            channel = quint16(unitMap.value(channel, channel));
        const int target = forward ? change.after : change.before;
        bool ok = false;
        if (read(change.id, channel, &ok) == target && ok)
            continue;
        const bool setupPage =
            change.id == ParamId::kDigitalMode || change.id == ParamId::kOutputLevelKnobs;
        m_device->SetParam(change.id, channel, target, setupPage ? 1 : 0, 0, 1);
    }
}

void EditHistory::applyState(const HistoryEditorState &state)
{
    if (!m_setup)
        return;
    MuteSolo *muteSolo = m_setup->muteSolo();
    if (muteSolo && !state.savedMutes.isEmpty() && muteSolo->savedMutesBytes() != state.savedMutes)
        muteSolo->loadSavedMutes(state.savedMutes);
    if (!state.fxInsPoints.isEmpty() && m_setup->fxInsPointBytes() != state.fxInsPoints)
        m_setup->loadFxInsPoints(state.fxInsPoints, false);
    if (!state.fxTypes.isEmpty() && m_setup->chFxTypeBytes() != state.fxTypes)
        m_setup->loadChFxTypes(state.fxTypes, false);
    if (SceneMemory *memory = m_setup->sceneMemory(); memory && state.scenes)
        memory->restoreSceneList(*state.scenes, state.currentScene);
    if (muteSolo)
        emit muteSolo->stateChanged();
}

int EditHistory::read(quint16 id, quint16 channel, bool *ok) const
{
    int32_t value = 0;
    const bool good = m_device && kxdriver::succeeded(m_device->GetParam(id, channel, &value, 0));
    if (ok)
        *ok = good;
    return good ? value : 0;
}

QByteArray EditHistory::snapshot() const
{
    return HistoryMemoryApi::snapshotOf(m_device);
}

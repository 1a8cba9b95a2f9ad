/*
 * Assigns the device's effect units to input channels and drives one editor window per editor
 * type. Whether a channel has an effect is read from the device's patch parameters each time,
 * while m_editedChannel (-1 for none) and m_editors record which channel each type is edited on
 * and in which window. Windows report back through slotTFBEffectStateChanged and
 * slotEffectChannelChanged, which update that record and emit effectEditValueChanged: 2 for a
 * channel being edited, 1 for one that is not. After a change of sampling rate a timer compares
 * the remembered effects with those still patched.
 */
#include "effects/EffectManager.h"

#include "device/DriverTypes.h"
#include "device/IDeviceApi.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "effects/EffectEditorHost.h"
#include "effects/EffectUnitCopy.h"
#include "mixer/ChannelNames.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QStringList>
#include <QTimer>

EffectManager::EffectManager(SetupData *setupData)
    : QObject(nullptr),
      m_setupData(setupData),
      m_editedChannel(kEditorTypes, -1),
      m_editors(kEditorTypes),
      m_hadEffect(MixerParamMap::kInputChannels, false),
      m_lossCheck(new QTimer(this))
{
    m_lossCheck->setSingleShot(true);
    m_lossCheck->setInterval(kRateChangeSettleMs);
    connect(m_lossCheck, &QTimer::timeout, this, &EffectManager::reportLostEffects);
    connect(m_setupData, &SetupData::digitalLayoutChanged, this,
            &EffectManager::slotDigitalLayoutChanged);
    connect(m_setupData, &SetupData::samplingFrequencyChanged, this,
            &EffectManager::slotSamplingFrequencyChanged);
}

EffectManager::~EffectManager()
{
    // Deletes the windows at once; a posted close event would be handled after this object is
    // gone.
    deleteEditors();
}

// --- device ---------------------------------------------------------------

int EffectManager::readParam(quint16 id, int ch) const
{
    // Stays 0 without a driver interface, which patchOf's callers take as no effect.
    int32_t value = 0;
    if (kxdriver::IMemoryApi *api = m_setupData->memoryApi())
        api->GetParam(id, MixerParamMap::paramChannel(ch), &value, 0);
    return value;
}

int EffectManager::patchOf(int ch) const
{
    if (!MixerParamMap::isInput(ch))
        return 0;
    // A nonzero kMonFxPatch wins; kInsFxPatch counts when the first is 0.
    const int post = readParam(ParamId::kMonFxPatch, ch);
    return post != 0 ? post : readParam(ParamId::kInsFxPatch, ch);
}

bool EffectManager::isLinked(int ch) const
{
    return m_setupData->isLinked(ch);
}

int EffectManager::effectType(int ch) const
{
    return m_setupData->chFxType(ch);
}

bool EffectManager::unitLacking(int type, int ch) const
{
    // No driver interface counts as no unit, so switching an effect on is refused rather than
    // silently dropped.
    kxdriver::IMemoryApi *api = m_setupData->memoryApi();
    return !api || api->IsEffectUnavailable(type, MixerParamMap::paramChannel(ch)) != 0;
}

void EffectManager::patch(int type, int ch, int point)
{
    if (kxdriver::IMemoryApi *api = m_setupData->memoryApi())
        api->AssignEffect(type, MixerParamMap::paramChannel(ch), point);
}

void EffectManager::release(int type, int ch)
{
    if (kxdriver::IMemoryApi *api = m_setupData->memoryApi())
        api->ReleaseEffect(type, MixerParamMap::paramChannel(ch));
}

// --- queries --------------------------------------------------------------

bool EffectManager::hasEffect(int ch) const
{
    return patchOf(ch) > 0;
}

int EffectManager::effectUnitIndex(int ch) const
{
    // Patches count from 1 and units from 0: patch 3 is unit 2. No effect also gives 0, so ask
    // hasEffect first where the difference matters.
    const int patch = patchOf(ch);
    return patch > 0 ? patch - 1 : 0;
}

bool EffectManager::isEditing(int ch) const
{
    // The record alone is not enough: a channel can still be recorded as edited after its effect
    // has gone.
    if (!hasEffect(ch))
        return false;
    const int type = effectType(ch);
    return hasEntry(type) && m_editedChannel[type] == ch;
}

int EffectManager::editedChannel(int type) const
{
    return hasEntry(type) ? m_editedChannel[type] : -1;
}

EffectEditor *EffectManager::editor(int type) const
{
    return hasEntry(type) ? m_editors[type].get() : nullptr;
}

void EffectManager::openEditor(int ch)
{
    if (!MixerParamMap::isInput(ch) || !hasEffect(ch))
        return;
    // State 2 asks for editing, and type -1 stands for the channel's own effect type.
    slotTFBEffectStateChanged(ch, 2, -1);
    // The call above reports 2 to a linked partner but not to the channel itself, so that report
    // is sent here.
    if (isEditing(ch))
        emit effectEditValueChanged(ch, 2);
}

// --- on and off -----------------------------------------------------------

void EffectManager::setEffectEnabled(int ch, bool on)
{
    if (!MixerParamMap::isInput(ch))
        return;
    const int type = effectType(ch);
    if (!on) {
        // A linked pair keeps a unit per channel: only this one goes.
        release(type, ch);
        return;
    }
    if (unitLacking(type, ch)) {
        // Sent before the box, which is modal, so listeners learn that the effect stayed off
        // without waiting for OK.
        emit effectOnOffValueChanged(ch, false);
        if (EffectEditorHost *host = m_setupData->effectEditorHost())
            host->warn(QCoreApplication::translate("EffectManager", "Not enough FX resources."));
        return;
    }
    patch(type, ch, m_setupData->fxInsPoint(ch));
    if (isLinked(ch))
        emit effectEditValueChanged(MixerParamMap::partner(ch), 1);
}

// --- editor ---------------------------------------------------------------

void EffectManager::releaseEditState(int ch)
{
    // Emits signals but leaves m_editedChannel alone; callers that move the editor set the new
    // channel themselves.
    emit effectEditValueChanged(ch, 1);
    if (isLinked(ch))
        emit effectEditValueChanged(MixerParamMap::partner(ch), 1);
}

void EffectManager::openEditor(int ch, int type)
{
    EffectEditorHost *host = m_setupData->effectEditorHost();
    if (!host || !hasEntry(type))
        return;
    EffectEditor *created =
        host->createChannelEditor(m_setupData, type, ch, host->mainWindowRect());
    // On failure the handle keeps its old value and no reports are connected.
    if (!created)
        return;
    m_editedChannel[type] = ch;
    // The window deletes itself on closing, so it is held through a handle that then answers null.
    m_editors[type] = EditorHandle(created);
    created->onClosed(this, [this](int channel, int state, int typeIndex) {
        slotTFBEffectStateChanged(channel, state, typeIndex);
    });
    created->onChannelChanged(this, [this](int channel) { slotEffectChannelChanged(channel); });
}

void EffectManager::closeQuietly(int type)
{
    // The handle is emptied before the window closes, so anything that runs during the close no
    // longer finds the window here.
    EffectEditor *window = m_editors[type].take();
    if (!window)
        return;
    // Blocked, the window does not report its close back to this object.
    const QSignalBlocker blocker(window->editorObject());
    window->closeEditor();
}

void EffectManager::closeEditorOf(int ch)
{
    const int type = effectType(ch);
    if (!hasEntry(type) || !m_editors[type])
        return;
    // Clears the record without emitting an edit value; a caller that needs listeners told has to
    // emit it.
    m_editedChannel[type] = -1;
    closeQuietly(type);
}

void EffectManager::refresh(EffectEditor *window)
{
    // Setting the channel it already shows makes the window take up that channel's effect again.
    // Null is accepted, for a type with no open window.
    if (window)
        window->setChannel(window->currentChannel());
}

// State 2 moves the type's editor to ch or opens one; state 1 ends editing; other states do
// nothing. With the editor on channel 4, state 2 for channel 6 reports 1 for channel 4, records 6
// and switches the existing window to it.
void EffectManager::slotTFBEffectStateChanged(int ch, int state, int typeIndex)
{
    if (!MixerParamMap::isInput(ch))
        return;
    const int type = typeIndex != -1 ? typeIndex : effectType(ch);
    if (!hasEntry(type))
        return;
    if (state == 2) {
        const int edited = m_editedChannel[type];
        // The old channel is released before the new one is reported. Moving from 4 to 5 within a
        // linked pair would otherwise end with 1 on channel 4, which should show 2 as partner of
        // 5.
        if (edited != -1)
            releaseEditState(edited);
        m_editedChannel[type] = ch;
        if (isLinked(ch))
            emit effectEditValueChanged(MixerParamMap::partner(ch), 2);
        if (EffectEditor *window = m_editors[type].get()) {
            window->setChannel(ch);
            window->presentEditor();
            return;
        }
        openEditor(ch, type);
        return;
    }
    if (state != 1)
        return;
    // A channel that keeps its effect falls back to 1, one without an effect to 0.
    const int shown = hasEffect(ch) ? 1 : 0;
    emit effectEditValueChanged(ch, shown);
    const int edited = m_editedChannel[type];
    // A linked pair shares the editor: with channel 4 edited, state 1 for channel 5 closes it too.
    // Unlinked, the channel must be the edited one; otherwise the values above are reported and
    // the window stays open.
    if (isLinked(ch)) {
        const int partner = MixerParamMap::partner(ch);
        emit effectEditValueChanged(partner, shown);
        if (edited != ch && edited != partner)
            return;
    } else if (edited != ch) {
        return;
    }
    // Cleared before closing. When the window itself reported the close, closeQuietly keeps it
    // from reporting a second time.
    m_editedChannel[type] = -1;
    closeQuietly(type);
}

void EffectManager::slotTFBEffectStateChanged(int ch, int state)
{
    slotTFBEffectStateChanged(ch, state, -1);
}

void EffectManager::slotEffectChannelChanged(int ch)
{
    const int type = effectType(ch);
    if (!hasEntry(type))
        return;
    const int edited = m_editedChannel[type];
    // The selector has already moved the window, so just the record and the reports follow.
    // Release must come first: going from 4 to 5 in a linked pair sends 1 to both and then 2 to
    // both, and the reverse order would leave both at 1.
    if (edited != -1)
        releaseEditState(edited);
    m_editedChannel[type] = ch;
    emit effectEditValueChanged(ch, 2);
    if (isLinked(ch))
        emit effectEditValueChanged(MixerParamMap::partner(ch), 2);
}

// --- links ----------------------------------------------------------------

void EffectManager::prepareLinkChange(int ch, bool linking)
{
    // Unlinking needs no preparation, as no editor has to give way.
    if (!linking || !MixerParamMap::isInput(ch))
        return;
    // Either side may be passed: 6 and 7 both give even 6 and odd 7.
    const int even = ch & ~1;
    const int odd = ch | 1;
    const bool typesDiffer = effectType(even) != effectType(odd);
    // Decides whether the odd channel's editor must close. If the even channel has an effect,
    // equal types leave the editors alone. With different types, the odd editor closes when both
    // sides are edited, and is replaced by one on the even channel when just the odd side is. If
    // the even channel has no effect, an edited odd channel loses its editor and nothing is
    // opened.
    bool moveToEven = false;
    if (hasEffect(even)) {
        if (!typesDiffer)
            return;
        if (!isEditing(even) && isEditing(odd))
            moveToEven = true;
        else if (!(isEditing(even) && isEditing(odd)))
            return;
    } else {
        const int oddType = effectType(odd);
        if (!hasEffect(odd) || !hasEntry(oddType) || m_editedChannel[oddType] != odd)
            return;
    }
    // The window is looked up by the odd channel's current type, so this must run before that type
    // changes.
    closeEditorOf(odd);
    if (moveToEven && m_setupData->effectEditorHost()) {
        emit effectEditValueChanged(even, 2);
        openEditor(even, effectType(even));
    }
}

void EffectManager::completeLinkChange(int ch, bool linking)
{
    // Units are settled for the even channel only, so a call for the odd one does not repeat the
    // work. An odd channel that already has an effect passes even when no further unit is free.
    if (MixerParamMap::isInput(ch) && (ch & 1) == 0 && linking && hasEffect(ch)) {
        const int odd = ch + 1;
        // A pair runs a unit per channel: without one for the odd channel the
        // even one gives its unit back too.
        if (unitLacking(effectType(odd), odd) && !hasEffect(odd))
            release(effectType(ch), ch);
        // Both sides start from the even channel's setting.
        else if (hasEffect(odd) && effectType(odd) == effectType(ch))
            EffectUnitCopy::copy(m_setupData->memoryApi(), effectUnitIndex(ch),
                                 effectUnitIndex(odd));
    }
    applyLinkState(ch, linking);
}

void EffectManager::applyLinkState(int ch, bool linked)
{
    if (!MixerParamMap::isInput(ch) || (ch & 1) != 0)
        return;
    const int type = effectType(ch);
    if (!hasEntry(type))
        return;
    // The edited side keeps its value and the other follows: with channel 5 edited, linking sends
    // 2 to channel 4 and unlinking sends 1.
    const int edited = m_editedChannel[type];
    if (edited == ch || edited == ch + 1)
        emit effectEditValueChanged(MixerParamMap::partner(edited), linked ? 2 : 1);
}

// --- insert point, type, patches -----------------------------------------

void EffectManager::repatchInsertPoint(int ch, int point)
{
    // Any nonzero point is passed on as 1.
    if (MixerParamMap::isInput(ch))
        patch(effectType(ch), ch, point != 0 ? 1 : 0);
}

void EffectManager::changeEffectType(int ch, int newType)
{
    if (!MixerParamMap::isInput(ch) || newType < 0)
        return;
    const int oldType = effectType(ch);
    if (newType == oldType)
        return;
    const bool has = hasEffect(ch);
    const int point = m_setupData->fxInsPoint(ch);
    if (has && hasEntry(oldType) && m_editedChannel[oldType] == ch) {
        // closeEditorOf finds the window by the channel's type, so it has to come before
        // setChFxType. The old type is released before the new one is patched, so the channel does
        // not hold both.
        closeEditorOf(ch);
        m_setupData->setChFxType(ch, newType);
        release(oldType, ch);
        patch(newType, ch, point);
        EffectEditor *target = editor(newType);
        if (!target) {
            openEditor(ch, newType);
            return;
        }
        // A window of the new type is already open on its own channel. It stays there, and ch is
        // reported as no longer edited.
        refresh(target);
        releaseEditState(ch);
        return;
    }
    EffectEditor *previous = editor(oldType);
    if (has) {
        release(oldType, ch);
        patch(newType, ch, point);
    }
    m_setupData->setChFxType(ch, newType);
    if (isLinked(ch))
        m_setupData->setChFxType(MixerParamMap::partner(ch), newType);
    // Refreshed last, once the types are stored, so the windows reload with the new ones.
    refresh(previous);
    refresh(editor(newType));
}

void EffectManager::syncFromPatch(int ch)
{
    if (!MixerParamMap::isInput(ch))
        return;
    // Reports of a rate change's releases leave the record as it was before.
    if (!m_lossCheck->isActive() && !rateChangePending())
        rememberEffects();
    const int pre = readParam(ParamId::kInsFxPatch, ch);
    const int post = readParam(ParamId::kMonFxPatch, ch);
    // With both patches 0 nothing is stored: the channel keeps its insert point and type, which
    // setEffectEnabled uses when the effect is switched on again.
    if (pre != 0) {
        m_setupData->setFxInsPoint(ch, 0);
        m_setupData->setChFxType(ch, typeOfPatch(pre));
    } else if (post != 0) {
        m_setupData->setFxInsPoint(ch, 1);
        m_setupData->setChFxType(ch, typeOfPatch(post));
    }
}

void EffectManager::slotDigitalLayoutChanged()
{
    for (int type = 0; type < kEditorTypes; ++type) {
        const int edited = m_editedChannel[type];
        if (edited == -1)
            continue;
        bool shown = false;
        for (int slot = 0; slot < MixerParamMap::kStripSlots && !shown; ++slot)
            shown = m_setupData->slotChannel(slot) == edited;
        if (shown)
            continue;
        // The edited channel is on no strip any more. Its editor closes while the effect is still
        // patched, and the unit is released afterwards.
        slotTFBEffectStateChanged(edited, 1, -1);
        release(effectType(edited), edited);
    }
}

// --- sampling rate ----------------------------------------------------------

void EffectManager::rememberEffects()
{
    for (int ch = 0; ch < MixerParamMap::kInputChannels; ++ch)
        m_hadEffect[ch] = hasEffect(ch);
}

bool EffectManager::rateChangePending() const
{
    kxdriver::IDeviceApi *device = m_setupData->deviceApi();
    int32_t hz = 0;
    if (!device || kxdriver::failed(device->GetSampleRate(&hz)))
        return false;
    // True while the device is ahead of the setup data, such as a device at 96000 Hz with the
    // index of 48000 Hz still stored. A rate without an index does not count.
    const int index = MixerParamMap::samplingIndexOfRate(hz);
    return index >= 0 && index != m_setupData->samplingFrequency();
}

bool EffectManager::lostEffectsCheckPending() const
{
    return m_lossCheck->isActive();
}

void EffectManager::slotSamplingFrequencyChanged(int)
{
    // The device's patch reports of the change come on their own way, before
    // or after the rate's: look once they are in, once per change.
    if (!m_lossCheck->isActive())
        m_lossCheck->start();
}

void EffectManager::reportLostEffects()
{
    QStringList lost;
    for (int ch = 0; ch < MixerParamMap::kInputChannels; ++ch) {
        if (m_hadEffect[ch] && !hasEffect(ch))
            lost.append(m_setupData->channelNames()->book().readerName(NameBook::keyOfChannel(ch)));
    }
    // Taken before the early return, so the next comparison starts from the present effects and a
    // loss is not reported twice.
    rememberEffects();
    // Only the double rates have the smaller pool; elsewhere a unit that went
    // with the change went for another reason.
    if (lost.isEmpty() || m_setupData->samplingFrequency() < 2)
        return;
    if (EffectEditorHost *host = m_setupData->effectEditorHost())
        host->warn(QCoreApplication::translate(
                       "EffectManager",
                       "At 88.2 and 96 kHz the KX460 has 4 effect units, so the effect was "
                       "switched off on %1. It stays off at 44.1 and 48 kHz until you switch it "
                       "on again.")
                       .arg(lost.join(QStringLiteral(", "))));
}

// --- windows with the main area -------------------------------------------

void EffectManager::showEditors()
{
    for (int type = 0; type < kEditorTypes; ++type) {
        if (m_editedChannel[type] != -1 && m_editors[type])
            m_editors[type]->showEditor();
    }
}

void EffectManager::hideEditors()
{
    // The record and the handle stay as they are, so showEditors brings the same windows back.
    for (int type = 0; type < kEditorTypes; ++type) {
        if (m_editedChannel[type] != -1 && m_editors[type])
            m_editors[type]->hideEditor();
    }
}

void EffectManager::deleteEditors()
{
    for (int type = 0; type < kEditorTypes; ++type) {
        m_editedChannel[type] = -1;
        // Fetched before take() clears the handle. It is null if the window has already gone, and
        // deleting null does nothing.
        QObject *window = m_editors[type].object();
        m_editors[type].take();
        delete window;
    }
}

void EffectManager::requestCloseEditors()
{
    // Record and handles are left in place; each window's close report clears them when the event
    // is handled.
    for (const EditorHandle &handle : m_editors) {
        if (handle)
            handle->requestCloseEditor();
    }
}

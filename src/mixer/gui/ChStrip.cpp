/*
 * Builds an input strip and keeps its controls on the channel its slot shows. A layout change runs
 * in two steps: slotDigitalLayoutChanged recomputes the channel and refreshes what is seen, then
 * slotReassignPrmCh binds the meter, mix controls, reverb send and patch notifications to the new
 * parameter channel. The second step reads the channel index the first one set, so that order
 * matters. Effect patch changes from the driver arrive through notifications and meet in
 * patchChanged, while the user's choice of insert point goes the other way, through the setup data
 * and the effect manager.
 */
#include "mixer/ChStrip.h"

#include "controls/AccessibleGroup.h"
#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/LabelController.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/SkinPixmaps.h"
#include "controls/TextSliderController.h"
#include "controls/ToggleButtonController.h"
#include "device/IMemoryApi.h"
#include "device/NotificationController.h"
#include "device/SetupData.h"
#include "effects/EffectManager.h"
#include "effects/EffectModule.h"
#include "mixer/MeterController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/NameLabelLink.h"
#include "mixer/P48VModule.h"
#include "mixer/ParamId.h"
#include "mixer/SendModule.h"
#include "mixer/StripMenuLook.h"

namespace {

// The input icon of a channel kind; null for kinds without one (the S/PDIF
// inputs share the ADAT icon).
QPixmap iconOfKind(MixerParamMap::ChannelKind kind)
{
    // A null pixmap stands for "no icon"; showInputIcon relies on that to leave the present one in
    // place.
    switch (kind) {
    case MixerParamMap::ChannelKind::Analog:
        return SkinPixmaps::pixmap(QStringLiteral(":/images/kx_icon_analog.png"));
    case MixerParamMap::ChannelKind::Adat:
    case MixerParamMap::ChannelKind::Spdif:
        return SkinPixmaps::pixmap(QStringLiteral(":/images/kx_icon_adat.png"));
    default:
        return QPixmap();
    }
}

} // namespace

ChStrip::ChStrip(QWidget *parent, int slot, SetupData *setupData)
    : ChStripBase(parent, setupData, slot)
{
    setObjectName(QStringLiteral("ChStrip%1").arg(slot));
    // Every icon is decoded once and shared by all strips; the line icon is
    // part of the set but no input kind shows it.
    SkinPixmaps::pixmap(QStringLiteral(":/images/kx_icon_line.png"));

    m_inputIcon = new LabelController(
        this, QPoint(24, 18), SkinPixmaps::pixmap(QStringLiteral(":/images/kx_icon_adat.png")),
        false);
    m_inputIcon->setObjectName(QStringLiteral("InputIcon"));
    // The icon only repeats the input kind the strip's name already gives.
    AccessibleGroup::setExposed(m_inputIcon, false);
    m_inputIcon->setImage(iconOfKind(MixerParamMap::channelKind(channelIndex())));

    // Null when there is no setup data; the controls below are created all the same.
    kxdriver::IMemoryApi *api = memoryApi();
    // Filter and phase exist on analog inputs only, so both pointers need a null check elsewhere.
    // They are bound here and not in slotReassignPrmCh, which returns at once for an analog
    // channel.
    if (MixerParamMap::isAnalog(channelIndex())) {
        m_hpfButton = new ToggleButtonController(this, QPoint(25, 53),
                                                 QStringLiteral(":/images/kx_btn_hpf.png"));
        m_hpfButton->setObjectName(QStringLiteral("HpfButton"));
        m_hpfButton->setToolTip(tr("HPF"));
        m_hpfButton->bindParameter(ParamId::kHpfOn, paramChannel(), api);
        m_phaseButton = new ToggleButtonController(this, QPoint(25, 79),
                                                   QStringLiteral(":/images/kx_btn_phase.png"));
        m_phaseButton->setObjectName(QStringLiteral("PhaseButton"));
        m_phaseButton->setToolTip(tr("Phase"));
        m_phaseButton->bindParameter(ParamId::kPhase, paramChannel(), api);
    }

    m_insertPointMenu =
        new PopupMenuBoxController2(this, QRect(QPoint(3, 107), QPoint(45, 117)), 15, 1);
    m_insertPointMenu->setObjectName(QStringLiteral("InsertPointMenu"));
    StripMenuLook::apply(m_insertPointMenu);
    m_insertPointMenu->addItem(QStringLiteral("INS.FX"));
    m_insertPointMenu->addItem(QStringLiteral("MON.FX"));
    m_insertPointMenu->setCurrentIndex(0, false);

    m_meter = new MeterController(
        this, QPoint(10, 21), QStringLiteral(":/images/kx_460_meter_led_s_on.png"), QString(), 1);
    // An empty slot has index -1, which the cast would turn into 65535, so its meter stays
    // unattached until a layout gives the slot a channel.
    if (showsChannel())
        m_meter->attach(quint16(channelIndex()), deviceApi());

    m_effectModule = new EffectModule(this, slot, setupData, QPoint(1, 6),
                                      QStringLiteral(":/images/kx_back_effect.png"));
    m_effectModule->setGeometry(QRect(QPoint(2, 127), QPoint(44, 176)));

    const int group = MixerParamMap::phantomGroup(channelIndex());
    // Digital inputs and empty slots have group -1 and get no phantom power module.
    if (group >= 0) {
        m_phantomModule = new P48VModule(this, group, setupData);
        m_phantomModule->move(8, 372);
    }

    // The reverb works on one mix, and a change of that mix decides again whether this strip's
    // send is usable.
    m_reverbMixNotification = new NotificationController(api, this, ParamId::kReverbMix, 0,
                                                         &ChStrip::slotUpdateReverbSend);
    // These notifications lead to patchChanged, which uses the effect module and the insert point
    // menu without a null check, so both are created before this call.
    createPatchNotifications();

    nameInsertPointMenu();
    orderTabStops();

    // Connected after the menu got its first entry, so that initial setting cannot come back as a
    // user's choice and overwrite the stored insert point.
    connect(m_insertPointMenu, &ItemSelector::selected, this,
            &ChStrip::slotEffectInsertPointChanged);
    if (setupData) {
        connect(setupData, &SetupData::fxInsPointChanged, this,
                &ChStrip::slotUpdateEffectInsertPoint);
        connect(setupData, &SetupData::outputChannelChanged, this,
                &ChStrip::slotOutputChannelChanged);
        connect(setupData, &SetupData::digitalLayoutChanged, this,
                &ChStrip::slotDigitalLayoutChanged);
        connect(setupData, &SetupData::assignPrmCh, this, &ChStrip::slotReassignPrmCh);
    }
    // Gives the send its first state, as no signal has done so yet.
    slotUpdateReverbSend();
}

void ChStrip::createPatchNotifications()
{
    // A notification gets its parameter channel when it is created, so a new channel needs new
    // objects. The old ones go first, or the strip would still hear the channel it has left.
    delete m_prePatchNotification;
    delete m_postPatchNotification;
    // Cleared because the function may return below without new objects; the next call would
    // otherwise delete the same ones twice.
    m_prePatchNotification = nullptr;
    m_postPatchNotification = nullptr;
    if (!showsChannel())
        return;
    kxdriver::IMemoryApi *api = memoryApi();
    // The two parameters are the two insert points: the first notification reports the INS.FX
    // patch, the second the MON.FX patch.
    m_prePatchNotification = new NotificationController(
        api, this, ParamId::kInsFxPatch, paramChannel(), &ChStrip::slotChFxInsPrePatchChanged);
    m_postPatchNotification = new NotificationController(
        api, this, ParamId::kMonFxPatch, paramChannel(), &ChStrip::slotChFxInsPostPatchChanged);
}

void ChStrip::nameInsertPointMenu()
{
    const QString channel = MixerParamMap::channelName(channelIndex());
    // An empty slot gets an empty name instead of " insert point" with no channel in front.
    m_insertPointMenu->setAccessibleName(channel.isEmpty() ? channel
                                                           : tr("%1 insert point").arg(channel));
}

void ChStrip::orderTabStops()
{
    // Filter and phase, the insert point and the effect bay, above the base's
    // controls.
    QList<QWidget *> stops;
    // The list order is the tab order. The filter and phase buttons are null on a strip that is
    // not analog, so the loop below drops null entries before the chain is built.
    QList<QWidget *> candidates{m_hpfButton, m_phaseButton, m_insertPointMenu};
    if (m_effectModule)
        candidates << m_effectModule->onButton() << m_effectModule->editButton()
                   << m_effectModule->typeSelector();
    for (QWidget *stop : candidates)
        if (stop)
            stops << stop;
    chainTabStops(stops + baseTabStops());
}

void ChStrip::showInputIcon()
{
    const QPixmap icon = iconOfKind(MixerParamMap::channelKind(channelIndex()));
    // A slot that loses its channel keeps its last icon.
    if (!icon.isNull())
        m_inputIcon->setImage(icon);
}

void ChStrip::slotDigitalLayoutChanged()
{
    // Must come first: the icon, label, menu name and send state below are all worked out from the
    // new channel index. Parameter bindings are left to slotReassignPrmCh.
    remap();
    m_effectModule->remap();
    showInputIcon();
    nameLabel()->setText(MixerParamMap::channelName(channelIndex()));
    nameLink()->refresh();
    nameLabel()->update();
    nameInsertPointMenu();
    slotUpdateReverbSend();
}

void ChStrip::slotReassignPrmCh()
{
    const int index = channelIndex();
    // Analog strips keep the bindings they already have; a layout change concerns the digital
    // inputs.
    if (MixerParamMap::isAnalog(index))
        return;
    if (!showsChannel()) {
        // The slot shows nothing now: nothing of it stays bound to a channel
        // that another strip may show.
        m_meter->detach();
        unbindMixControls();
        if (sendModule())
            sendModule()->unbind();
        // With no channel this just deletes the old notifications, so patch changes for the former
        // channel no longer reach the strip.
        createPatchNotifications();
        return;
    }
    if (index < 8 || index >= MixerParamMap::kInputChannels)
        return;
    // From here on the index is a digital input, 8..27. The meter goes by channel index, while the
    // send and the patch notifications go by parameter channel.
    m_meter->attach(quint16(index), deviceApi());
    nameLink()->refresh(); // the meter's reader name carries the user's name
    // The mix controls have one id per mix, so they are bound to the mix shown now, or to the
    // first mix without setup data.
    bindMixControls(setupData() ? setupData()->outputChannel() : 0);
    if (sendModule())
        sendModule()->bind(ParamId::kReverbSend, paramChannel());
    createPatchNotifications();
}

void ChStrip::slotOutputChannelChanged(int index)
{
    // An index outside 0..3 would give an id beyond the per-mix block, and an empty slot has no
    // channel to bind.
    if (!MixerParamMap::isValidMix(index) || !showsChannel())
        return;
    // The same controls move to the new mix's ids: for mix 2 the fader's id is 16 + 2 = 18.
    bindMixControls(index);
    slotUpdateReverbSend();
}

void ChStrip::slotUpdateReverbSend()
{
    SendModule *send = sendModule();
    if (!send || !setupData())
        return;
    // Without a driver interface the reverb counts as being on mix 0.
    int32_t reverbMix = 0;
    if (kxdriver::IMemoryApi *api = memoryApi())
        api->GetParam(ParamId::kReverbMix, 0, &reverbMix, 0);
    // The send can be used just while the mix on show is the one that feeds the reverb: with the
    // reverb on mix 2 it is usable on mix 2 and not on 0, 1 or 3.
    send->setUsable(setupData()->outputChannel() == reverbMix);
}

// Common path for both patch parameters; pre is true for INS.FX and false for MON.FX. The effect
// module takes the value first, then the manager syncs the channel, and the menu is read from the
// setup data last, so it shows the insert point as it stands after the sync.
void ChStrip::patchChanged(bool pre, UINT32 value)
{
    if (!showsChannel())
        return;
    if (pre)
        m_effectModule->slotChFxInsPrePatchChanged(value);
    else
        m_effectModule->slotChFxInsPostPatchChanged(value);
    if (EffectManager *manager = effectManager())
        manager->syncFromPatch(channelIndex());
    if (setupData())
        m_insertPointMenu->setCurrentIndex(setupData()->fxInsPoint(channelIndex()) != 0 ? 1 : 0,
                                           false);
}

void ChStrip::slotChFxInsPrePatchChanged(UINT32 val)
{
    patchChanged(true, val);
}

void ChStrip::slotChFxInsPostPatchChanged(UINT32 val)
{
    patchChanged(false, val);
}

void ChStrip::slotEffectInsertPointChanged(int insPoint)
{
    SetupData *setup = setupData();
    const int index = channelIndex();
    // An empty slot has index -1 and is turned away here, before the index reaches the setup data.
    if (!setup || !MixerParamMap::isInput(index))
        return;
    const int point = insPoint != 0 ? 1 : 0;
    // Stored first, so the new point is already in the setup data when the manager repatches.
    setup->setFxInsPoint(index, point);
    EffectManager *manager = effectManager();
    // With an effect in place the manager has to move its patch. Without one there is nothing to
    // move, and a linked partner is just given the same point here: a choice on channel 8 also
    // sets channel 9.
    if (manager && manager->hasEffect(index))
        manager->repatchInsertPoint(index, point);
    else if (setup->isLinked(index))
        setup->setFxInsPoint(MixerParamMap::partner(index), point);
}

EffectManager *ChStrip::effectManager() const
{
    return setupData() ? setupData()->effectManager() : nullptr;
}

void ChStrip::slotUpdateEffectInsertPoint(int ch, int val)
{
    // The signal names its channel and each strip picks out its own. The second test stops an
    // empty strip from answering to channel -1.
    if (ch != channelIndex() || !showsChannel())
        return;
    m_insertPointMenu->setCurrentIndex(val != 0 ? 1 : 0, false);
}

// Linking hides this strip's effect module and takes over the partner's insert point and effect
// type. Unlinking shows the module again and leaves the copied values in place.
void ChStrip::setLinked(bool linked)
{
    if (!linked) {
        m_effectModule->show();
        return;
    }
    m_effectModule->hide();
    SetupData *setup = setupData();
    const int index = channelIndex();
    if (!setup || !MixerParamMap::isInput(index))
        return;
    // The partner is the left channel only when this strip is the right one, 9 giving 8, so pass
    // true to the right strip of a pair. On the left strip the copy would run from right to left.
    const int left = MixerParamMap::partner(index);
    setup->setFxInsPoint(index, setup->fxInsPoint(left));
    setup->setChFxType(index, setup->chFxType(left));
}

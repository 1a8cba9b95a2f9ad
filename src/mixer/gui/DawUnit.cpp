/*
 * Builds the DAW return strip from the controls of ChStripBase and adds a small and a large stereo
 * meter pair. A change of the output channel in the setup data rebinds the per-mix controls and
 * tells the device the new mix; a change of the view type swaps the meters, hides the pan group
 * and moves the other controls. The constructor applies the current values itself, because the
 * signals only announce later changes.
 */
#include "mixer/DawUnit.h"

#include "app/IgnoreMouseWidget.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/LabelController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "mixer/MeterController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

namespace {

const char kSmallMeter[] = ":/images/kx_460_meter_led_s_on.png";
const char kLargeMeter[] = ":/images/kx_460_meter_led_l_on.png";

// Where the movable controls sit in the mixer view (0) and the meter view (1).
struct Placement {
    int height;
    QPoint mute, solo, faderBackdrop, fader, faderField, name;
};
// Indexed by the view type. Each control sits 151 pixels higher in the second row (mute 311 to
// 160, fader 300 to 149), while the strip loses 153 pixels of height.
const Placement kPlacements[2] = {
    {496, {4, 311}, {4, 337}, {26, 296}, {32, 300}, {1, 463}, {1, 482}},
    {343, {4, 160}, {4, 186}, {26, 145}, {32, 149}, {1, 312}, {1, 331}},
};

} // namespace

DawUnit::DawUnit(QWidget *parent, SetupData *setupData)
    : ChStripBase(parent, 0, MixerParamMap::kDawLeft, 0, setupData)
{
    setObjectName(QStringLiteral("DawUnit"));
    kxdriver::IDeviceApi *device = deviceApi();
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left channel and side 1 the one after it; the small and the large meter of
        // a side show the same channel.
        const quint16 channel = quint16(MixerParamMap::kDawLeft + side);
        m_smallMeters[side] = new MeterController(this, QPoint(side ? 31 : 15, 21),
                                                  QString::fromLatin1(kSmallMeter), QString(), 1);
        m_largeMeters[side] = new MeterController(this, QPoint(side ? 30 : 12, 8),
                                                  QString::fromLatin1(kLargeMeter), QString(), 2);
        m_smallMeters[side]->setObjectName(QStringLiteral("DawSmallMeter%1").arg(side));
        m_largeMeters[side]->setObjectName(QStringLiteral("DawLargeMeter%1").arg(side));
        m_smallMeters[side]->attach(channel, device);
        m_largeMeters[side]->attach(channel, device);
    }

    if (setupData) {
        // This only binds the controls; the selected mix is written to the device on a later
        // change, not while the strip is built.
        if (setupData->outputChannel() != 0)
            bindMixControls(setupData->outputChannel());
        connect(setupData, &SetupData::outputChannelChanged, this,
                &DawUnit::slotOutputChannelChanged);
        connect(setupData, &SetupData::viewTypeChanged, this, &DawUnit::slotViewTypeChanged);
    }
    // Must follow the loop above, as it shows and hides the meters. Without setup data the strip
    // takes the mixer layout.
    slotViewTypeChanged(setupData ? setupData->viewType() : 0);
}

void DawUnit::slotViewTypeChanged(int viewType)
{
    const bool mixerView = viewType == 0;
    for (int side = 0; side < 2; ++side) {
        m_smallMeters[side]->setVisible(mixerView);
        // Tested apart from mixerView, so a view type that is neither 0 nor 1 hides both meter
        // pairs.
        m_largeMeters[side]->setVisible(viewType == 1);
    }
    panKnob()->setVisible(mixerView);
    panField()->setVisible(mixerView);
    panBackdrop()->setVisible(mixerView);
    // kPlacements has just two rows; another type must not reach the index below and leaves size
    // and positions as they were.
    if (viewType != 0 && viewType != 1)
        return;

    const Placement &place = kPlacements[viewType];
    resize(width(), place.height);
    muteButton()->move(place.mute);
    soloButton()->move(place.solo);
    faderBackdrop()->move(place.faderBackdrop);
    fader()->move(place.fader);
    faderField()->move(place.faderField);
    nameLabel()->move(place.name);
}

void DawUnit::slotOutputChannelChanged(int index)
{
    // Ids beyond the fourth mix belong to the next block.
    if (!MixerParamMap::isValidMix(index))
        return;
    bindMixControls(index);
    if (kxdriver::IMemoryApi *api = memoryApi())
        api->SetParam(ParamId::kDawSelectedMix, 0, index, 0, 0, 1);
}

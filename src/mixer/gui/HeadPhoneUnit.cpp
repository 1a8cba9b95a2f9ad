/*
 * Shows and sets which mix each of the two headphone outputs plays. A press writes the selected
 * mix to the output's parameter, but the lit state comes from reading that parameter back and
 * comparing it with m_selectedMix. This refresh runs when the selected mix changes, when the
 * device reports the parameter, and after a lit button was pressed.
 */
#include "mixer/HeadPhoneUnit.h"

#include "controls/AccessibleGroup.h"

#include "controls/ToggleButtonController.h"
#include "device/IMemoryApi.h"
#include "device/NotificationController.h"
#include "device/SetupData.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

namespace {

const char kButtonImage[] = ":/images/kx_btn_hp.png";
constexpr int kMixerViewY = 308;
constexpr int kMeterViewY = 158;

} // namespace

HeadPhoneUnit::HeadPhoneUnit(QWidget *parent, SetupData *setupData)
    : QWidget(parent),
      m_setupData(setupData),
      m_selectedMix(setupData ? setupData->outputChannel() : 0),
      m_headPhone1(new ToggleButtonController(this, QPoint(3, kMixerViewY),
                                              QString::fromLatin1(kButtonImage))),
      m_headPhone2(new ToggleButtonController(this, QPoint(26, kMixerViewY),
                                              QString::fromLatin1(kButtonImage)))
{
    setObjectName(QStringLiteral("HeadPhoneUnit"));
    AccessibleGroup::mark(this, tr("Headphones"));
    m_headPhone1->setObjectName(QStringLiteral("HeadPhone1"));
    m_headPhone2->setObjectName(QStringLiteral("HeadPhone2"));
    m_headPhone1->setToolTip(tr("Headphone 1"));
    m_headPhone2->setToolTip(tr("Headphone 2"));
    connect(m_headPhone1, &ToggleButtonController::toggled, this,
            &HeadPhoneUnit::slotHeadPhone1Changed);
    connect(m_headPhone2, &ToggleButtonController::toggled, this,
            &HeadPhoneUnit::slotHeadPhone2Changed);

    kxdriver::IMemoryApi *memoryApi = setupData ? setupData->memoryApi() : nullptr;
    // Each notifier ties one parameter id to the refresh of its own button, so a route changed
    // elsewhere shows up here too.
    m_headPhone1Notifier = new NotificationController(memoryApi, this, ParamId::kHeadphone1Mix, 0,
                                                      &HeadPhoneUnit::updateHeadPhone1Button);
    m_headPhone2Notifier = new NotificationController(memoryApi, this, ParamId::kHeadphone2Mix, 0,
                                                      &HeadPhoneUnit::updateHeadPhone2Button);

    if (setupData) {
        connect(setupData, &SetupData::outputChannelChanged, this,
                &HeadPhoneUnit::slotOutputChannelChanged);
        connect(setupData, &SetupData::viewTypeChanged, this, &HeadPhoneUnit::slotViewTypeChanged);
        // The buttons were created at the mixer view's height, so a start in the meter view has to
        // move them now.
        slotViewTypeChanged(setupData->viewType());
    }
}

void HeadPhoneUnit::slotHeadPhone1Changed(bool isOn)
{
    // The route is written whichever way the button toggled; isOn only decides whether the button
    // must be lit again.
    routeSelectedMix(ParamId::kHeadphone1Mix);
    // Pressing a lit button routes the mix once more and keeps it lit.
    if (!isOn)
        updateHeadPhone1Button();
}

void HeadPhoneUnit::slotHeadPhone2Changed(bool isOn)
{
    routeSelectedMix(ParamId::kHeadphone2Mix);
    if (!isOn)
        updateHeadPhone2Button();
}

void HeadPhoneUnit::slotOutputChannelChanged(int index)
{
    // An invalid index leaves both the remembered mix and the buttons untouched.
    if (!MixerParamMap::isValidMix(index))
        return;
    m_selectedMix = index;
    updateHeadPhone1Button();
    updateHeadPhone2Button();
}

void HeadPhoneUnit::slotViewTypeChanged(int viewType)
{
    // Other view types keep the current position; only y changes between the two views.
    if (viewType != 0 && viewType != 1)
        return;
    const int y = viewType == 0 ? kMixerViewY : kMeterViewY;
    m_headPhone1->move(m_headPhone1->x(), y);
    m_headPhone2->move(m_headPhone2->x(), y);
}

void HeadPhoneUnit::updateHeadPhone1Button()
{
    updateButton(m_headPhone1, ParamId::kHeadphone1Mix);
}

void HeadPhoneUnit::updateHeadPhone2Button()
{
    updateButton(m_headPhone2, ParamId::kHeadphone2Mix);
}

// With mix 2 selected, a press writes 2 to the given id. Without a memory API nothing is written.
void HeadPhoneUnit::routeSelectedMix(quint16 id)
{
    if (kxdriver::IMemoryApi *api = m_setupData ? m_setupData->memoryApi() : nullptr)
        api->SetParam(id, 0, m_selectedMix, 0, 0, 1);
}

void HeadPhoneUnit::updateButton(ToggleButtonController *button, quint16 id)
{
    kxdriver::IMemoryApi *api = m_setupData ? m_setupData->memoryApi() : nullptr;
    if (!api)
        return;
    int32_t routed = -1;
    // When the read fails the button keeps its last state rather than showing a guess.
    if (kxdriver::failed(api->GetParam(id, 0, &routed, 0)))
        return;
    // A toggled signal from this refresh would run the press slot and write a route to the device.
    // With 2 routed and 0 selected the button goes dark, and the route must stay 2.
    const bool wasBlocked = button->blockSignals(true);
    button->setChecked(routed == m_selectedMix);
    // Puts back the earlier state instead of plain false, so a block set by a caller survives.
    button->blockSignals(wasBlocked);
    button->update();
}

/*
 * Runs the master strip: its fader, mute and pan, the reverb controls and two stereo meter pairs.
 * The constructor creates the controls, binds them to the selected mix, connects them and then
 * applies the current view. From there the setup data drives the strip: a new output channel
 * rebinds the per-mix controls, a new view type rearranges them. Bound controls work on their own
 * parameter, while the value slots here only add the Alt gesture that writes one value to all
 * mixes. The gesture menus offer the same write without the key.
 */
#include "mixer/MasterUnit.h"

#include "app/IgnoreMouseWidget.h"
#include "app/SharedFonts.h"
#include "controls/CDial.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/KeyboardState.h"
#include "controls/LabelController.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "controls/ToggleButtonController.h"
#include "device/IMemoryApi.h"
#include "device/NotificationController.h"
#include "device/SetupData.h"
#include "effects/MasterEffectManager.h"
#include "mixer/GestureMenu.h"
#include "mixer/MeterController.h"
#include "mixer/MixerParamMap.h"
#include "mixer/ParamId.h"

#include "mixer/StripMenuLook.h"
#include <functional>

namespace {

const char kSmallMeter[] = ":/images/kx_460_meter_led_s_on.png";
const char kLargeMeter[] = ":/images/kx_460_meter_led_l_on.png";
const char kSmallKnob[] = ":/images/kx_knob_s_wh.png";
const QColor kFieldBackground(38, 38, 38);
const QColor kNameText(167, 167, 167);
constexpr int kKnobRows = 121;
// The reverb editor's states as the master effect assignment takes and reports
// them (0: no reverb editor available).
constexpr int kEditorClosed = 1;
constexpr int kEditorOpen = 2;

// Takes inclusive corners: span(6, 196, 30, 220) is 25 pixels wide and 25 high.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The knob's range is the local range of the parameter it shows.
DialController *makeKnob(QWidget *parent, const QRect &rect, const char *image, quint16 id,
                         double degrees, const QString &tip, const char *name)
{
    const auto [min, max] = MixerParamMap::localRangeOf(id);
    auto *knob = new DialController(parent, rect, QString::fromLatin1(image));
    knob->setObjectName(QString::fromLatin1(name));
    CDial *dial = knob->dial();
    dial->setRange(min, max);
    // The argument is half the sweep: 150.0 turns the knob from -150 to 150 degrees, 90.0 from -90
    // to 90.
    dial->setMinimumDegree(-degrees);
    dial->setMaximumDegree(degrees);
    dial->setNSubImages(kKnobRows);
    dial->updateDial();
    dial->show();
    knob->setToolTip(tip);
    return knob;
}

TextSliderController *makeField(QWidget *parent, const QRect &rect, quint16 id, const char *name)
{
    // Takes the range from the same source as makeKnob(), so a knob and a field made for one id
    // cover the same values.
    const auto [min, max] = MixerParamMap::localRangeOf(id);
    auto *field = new TextSliderController(parent, rect);
    field->setObjectName(QString::fromLatin1(name));
    field->setBackgroundColour(kFieldBackground);
    field->setTextColour(Qt::white);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(SharedFonts::regular8());
    field->setLocalRange(min, max);
    return field;
}

// Where the movable controls sit in the mixer view (0) and the meter view (1).
struct Placement {
    int height;
    QPoint mute, faderBackdrop, fader, faderField, name;
};
// Indexed by the view type. Each control moves up by 151 pixels in the second row (mute 311 to
// 160, name 482 to 331) and keeps its x; the strip becomes 153 pixels shorter.
const Placement kPlacements[2] = {
    {496, {14, 311}, {36, 296}, {42, 300}, {1, 463}, {1, 482}},
    {343, {14, 160}, {36, 145}, {42, 149}, {1, 312}, {1, 331}},
};

} // namespace

// The order matters. build() creates the controls that the later calls use without null checks.
// bindMix() runs before connectAll(), so a value signal raised while binding finds no slot that
// could write to all mixes. The view and the send button come last, once everything they touch
// exists.
MasterUnit::MasterUnit(QWidget *parent, SetupData *setupData)
    : BaseStrip(parent, 0, MixerParamMap::kMasterLeft, 0, setupData)
{
    setObjectName(QStringLiteral("MasterUnit"));
    build();
    bindMix(selectedMix());
    connectAll();
    slotViewTypeChanged(setupData ? setupData->viewType() : 0);
    updateReverbSendButton();
}

void MasterUnit::build()
{
    kxdriver::IMemoryApi *api = memoryApi();
    kxdriver::IDeviceApi *device = deviceApi();

    // The sides are neighbouring channels starting at kMasterLeft; the large meters further down
    // are attached to the same two.
    for (int side = 0; side < 2; ++side) {
        m_smallMeters[side] = new MeterController(this, QPoint(side ? 41 : 25, 21),
                                                  QString::fromLatin1(kSmallMeter), QString(), 1);
        m_smallMeters[side]->setObjectName(QStringLiteral("MasterSmallMeter%1").arg(side));
        m_smallMeters[side]->attach(quint16(MixerParamMap::kMasterLeft + side), device);
    }

    m_reverbSendButton = new ToggleButtonController(this, QPoint(12, 133),
                                                    QStringLiteral(":/images/kx_btn_send.png"));
    m_reverbSendButton->setObjectName(QStringLiteral("ReverbSendButton"));
    m_reverbSendButton->setToolTip(tr("Reverb Send"));
    m_effectButton = new ToggleButtonController(this, QPoint(34, 133),
                                                QStringLiteral(":/images/kx_btn_e.png"), true);
    m_effectButton->setObjectName(QStringLiteral("EffectButton"));
    m_effectButton->setToolTip(tr("Reverb Editor"));

    m_reverbTypeMenu = new PopupMenuBoxController2(this, span(12, 159, 54, 169), 15, 1);
    m_reverbTypeMenu->setObjectName(QStringLiteral("ReverbTypeMenu"));
    StripMenuLook::apply(m_reverbTypeMenu);
    for (const char *type : {"HALL", "ROOM", "PLATE"})
        m_reverbTypeMenu->addItem(QString::fromLatin1(type));
    // Reverb type and time have one fixed id for all mixes, so they are bound once here. The
    // per-mix controls get their ids in bindMix().
    m_reverbTypeMenu->bindParameter(ParamId::kReverbType, 0, api);

    // Qt stacks later siblings on top, so each backdrop has to be created before the control that
    // lies over it.
    m_reverbTimeBackdrop = new IgnoreMouseWidget(this, std::nullopt, span(1, 191, 35, 225));
    m_reverbTimeKnob = makeKnob(this, span(6, 196, 30, 220), kSmallKnob, ParamId::kReverbTime,
                                150.0, tr("Reverb Time"), "ReverbTimeKnob");
    m_reverbTimeField =
        makeField(this, span(1, 227, 32, 236), ParamId::kReverbTime, "ReverbTimeField");
    m_reverbTimeKnob->bindParameter(ParamId::kReverbTime, 0, api);
    m_reverbTimeField->bindParameter(ParamId::kReverbTime, 0, api);

    m_reverbReturnBackdrop = new IgnoreMouseWidget(this, std::nullopt, span(34, 191, 68, 225));
    // The base id only supplies the range here; the knob is not bound until bindMix() picks the id
    // of the selected mix. The pan knob and the fader field are made the same way.
    m_reverbReturnKnob =
        makeKnob(this, span(39, 196, 63, 220), kSmallKnob, ParamId::kReverbReturnBase, 150.0,
                 tr("Reverb Return"), "ReverbReturnKnob");
    m_reverbReturnField =
        makeField(this, span(34, 227, 65, 236), ParamId::kReverbReturnBase, "ReverbReturnField");

    m_panBackdrop = new IgnoreMouseWidget(this, std::nullopt, span(16, 242, 55, 281));
    m_panKnob = makeKnob(this, span(22, 248, 49, 275), ":/images/kx_knob_pan_wh.png",
                         ParamId::kMasterPanBase, 90.0, tr("Pan"), "PanKnob");
    m_panField = makeField(this, span(1, 283, 68, 292), ParamId::kMasterPanBase, "PanField");

    m_muteButton = new SimpleToggleButtonController(this, QPoint(14, 311),
                                                    QStringLiteral(":/images/kx_btn_mute.png"));
    m_muteButton->setObjectName(QStringLiteral("MuteButton"));
    // The bound parameter is an on switch, so a pressed mute button has to stand for 0.
    m_muteButton->setInverted(true);

    m_faderBackdrop = new IgnoreMouseWidget(this, std::nullopt, span(36, 296, 62, 467));
    m_faderBackdrop->setObjectName(QStringLiteral("FaderBackdrop"));
    m_fader = new FaderController(this, span(42, 300, 57, 462), QString(),
                                  QStringLiteral(":/images/kx_fdr_red.png"));
    m_fader->setObjectName(QStringLiteral("Fader"));
    m_faderField = makeField(this, span(1, 463, 68, 472), ParamId::kMasterFaderBase, "FaderField");

    m_nameLabel = new LabelController(this, span(1, 482, 68, 491));
    m_nameLabel->setObjectName(QStringLiteral("NameLabel"));
    m_nameLabel->setFont(SharedFonts::regular8());
    m_nameLabel->setTextColour(kNameText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(MixerParamMap::channelName(MixerParamMap::kMasterLeft));

    for (int side = 0; side < 2; ++side) {
        m_largeMeters[side] = new MeterController(this, QPoint(side ? 40 : 22, 8),
                                                  QString::fromLatin1(kLargeMeter), QString(), 2);
        m_largeMeters[side]->setObjectName(QStringLiteral("MasterLargeMeter%1").arg(side));
        m_largeMeters[side]->attach(quint16(MixerParamMap::kMasterLeft + side), device);
    }

    // Refreshes the send button when the device reports another reverb mix, for which there is no
    // click on this strip.
    m_reverbMixNotification = new NotificationController(api, this, ParamId::kReverbMix, 0,
                                                         &MasterUnit::updateReverbSendButton);
}

void MasterUnit::connectAll()
{
    connect(m_reverbSendButton, &ToggleButtonController::toggled, this,
            &MasterUnit::slotReverbSendButtonClicked);
    connect(m_effectButton, &ToggleButtonController::toggled, this,
            &MasterUnit::slotEffectButtonClicked);
    // A knob and its field are bound to the same id and share one slot, so the Alt gesture works
    // alike on both. Pan and fader follow the same pattern.
    connect(m_reverbReturnKnob, &DialController::valueChanged, this,
            &MasterUnit::slotReverbReturnValueChanged);
    connect(m_reverbReturnField, &TextSliderController::valueChanged, this,
            &MasterUnit::slotReverbReturnValueChanged);
    connect(m_panKnob, &DialController::valueChanged, this, &MasterUnit::slotPanValueChanged);
    connect(m_panField, &TextSliderController::valueChanged, this,
            &MasterUnit::slotPanValueChanged);
    connect(m_muteButton, &ToggleButtonController::toggled, this,
            &MasterUnit::slotMuteButtonClicked);
    connect(m_fader, &FaderController::valueChanged, this, &MasterUnit::slotFaderValueChanged);
    connect(m_faderField, &TextSliderController::valueChanged, this,
            &MasterUnit::slotFaderValueChanged);
    connect(m_fader, &FaderController::doubleClicked, this, &MasterUnit::slotFaderDoubleClicked);
    attachGestureMenus();

    SetupData *setup = setupData();
    // What is connected above works without setup data; everything below needs it.
    if (!setup)
        return;
    // The effect manager can be absent; the editor button then gets no reports and its clicks have
    // no effect.
    if (MasterEffectManager *reverb = setup->masterEffectManager())
        connect(reverb, &MasterEffectManager::effectEditValueChanged, this,
                &MasterUnit::slotEffectEditValueChanged);
    // The current mouse settings are applied by hand, since the signals connected below only tell
    // of later changes.
    slotKnobMouseControlChanged(setup->knobMouseControl());
    slotSliderMouseControlChanged(setup->sliderMouseControl());
    connect(setup, &SetupData::viewTypeChanged, this, &MasterUnit::slotViewTypeChanged);
    connect(setup, &SetupData::outputChannelChanged, this, &MasterUnit::slotOutputChannelChanged);
    connect(setup, &SetupData::knobMouseControlChanged, this,
            &MasterUnit::slotKnobMouseControlChanged);
    connect(setup, &SetupData::sliderMouseControlChanged, this,
            &MasterUnit::slotSliderMouseControlChanged);
}

// Read from the setup data on each call rather than stored, so there is no copy to keep in step;
// without setup data it is mix 0.
int MasterUnit::selectedMix() const
{
    return setupData() ? setupData()->outputChannel() : 0;
}

// Points the per-mix controls at the ids of `mix`. Both controls of a pair must get the same id,
// or the knob and the number under it would show different mixes. A per-mix control added to the
// strip has to be bound here as well, or it would stay on its old mix after a switch.
void MasterUnit::bindMix(int mix)
{
    kxdriver::IMemoryApi *api = memoryApi();
    const quint16 fader = MixerParamMap::perMixId(ParamId::kMasterFaderBase, mix);
    const quint16 ret = MixerParamMap::perMixId(ParamId::kReverbReturnBase, mix);
    const quint16 pan = MixerParamMap::perMixId(ParamId::kMasterPanBase, mix);
    m_fader->bindParameter(fader, 0, api);
    m_faderField->bindParameter(fader, 0, api);
    m_reverbReturnKnob->bindParameter(ret, 0, api);
    m_reverbReturnField->bindParameter(ret, 0, api);
    m_muteButton->bindParameter(MixerParamMap::perMixId(ParamId::kMasterOnBase, mix), 0, api);
    m_panKnob->bindParameter(pan, 0, api);
    m_panField->bindParameter(pan, 0, api);
}

// The widgets with no place in the meter view. One that is missing here stays visible there, on
// top of the compacted layout. The mute button, fader, fader field and name are left out because
// they appear in both views and are moved instead.
QList<QWidget *> MasterUnit::mixerViewOnly() const
{
    return {m_smallMeters[0],   m_smallMeters[1],    m_reverbSendButton,
            m_effectButton,     m_reverbTypeMenu,    m_reverbTimeBackdrop,
            m_reverbTimeKnob,   m_reverbTimeField,   m_reverbReturnBackdrop,
            m_reverbReturnKnob, m_reverbReturnField, m_panBackdrop,
            m_panKnob,          m_panField};
}

void MasterUnit::slotViewTypeChanged(int viewType)
{
    const bool mixerView = viewType == 0;
    for (QWidget *widget : mixerViewOnly())
        widget->setVisible(mixerView);
    // Not simply the opposite of mixerView: with a view type other than 0 and 1 both the small and
    // the large meters are hidden.
    for (MeterController *meter : m_largeMeters)
        meter->setVisible(viewType == 1);
    // The table below has two rows, so another type must stop here; size and positions stay as
    // they were.
    if (viewType != 0 && viewType != 1)
        return;

    const Placement &place = kPlacements[viewType];
    // Only the height depends on the view; the width set by the parent area is kept.
    resize(width(), place.height);
    m_muteButton->move(place.mute);
    m_faderBackdrop->move(place.faderBackdrop);
    m_fader->move(place.fader);
    m_faderField->move(place.faderField);
    m_nameLabel->move(place.name);
}

void MasterUnit::slotOutputChannelChanged(int index)
{
    // Ids beyond the fourth mix belong to the next block.
    if (!MixerParamMap::isValidMix(index))
        return;
    bindMix(index);
    // The refresh compares with selectedMix(), which asks the setup data and not `index`, so the
    // setup data must already hold the new mix when it sends the signal.
    updateReverbSendButton();
    // Tells the device the new mix as well; the rebinding above only concerns the controls of this
    // strip.
    if (kxdriver::IMemoryApi *api = memoryApi())
        api->SetParam(ParamId::kMasterSelectedMix, 0, index, 0, 0, 1);
}

void MasterUnit::updateReverbSendButton()
{
    kxdriver::IMemoryApi *api = memoryApi();
    if (!api)
        return;
    int32_t reverbMix = -1;
    // A failed read leaves the button as it is; the reverb mix is then unknown, not off.
    if (kxdriver::failed(api->GetParam(ParamId::kReverbMix, 0, &reverbMix, 0)))
        return;
    // The button is lit only while the reverb's mix is the selected one: with reverb mix 2 it is
    // lit on mix 2 and dark on mix 0. Without the block, going dark on a mix change would run the
    // click slot and send the newly selected mix to the reverb.
    const bool wasBlocked = m_reverbSendButton->blockSignals(true);
    m_reverbSendButton->setChecked(reverbMix == selectedMix());
    m_reverbSendButton->blockSignals(wasBlocked);
}

void MasterUnit::slotReverbSendButtonClicked(bool isOn)
{
    // Written for both directions of the toggle: a press always means that the selected mix shall
    // feed the reverb, and there is no press that switches the feed off.
    if (kxdriver::IMemoryApi *api = memoryApi())
        api->SetParam(ParamId::kReverbMix, 0, selectedMix(), 0, 0, 1);
    // Pressing a lit button keeps it lit: the selected mix still feeds the reverb.
    if (!isOn)
        updateReverbSendButton();
}

// Writes `value` to the parameter of every mix, but only when Alt alone is held. In all other
// cases it does nothing, which is why the value slots can call it on each change. The menu entries
// pass Alt themselves and so take the same path as the gesture.
void MasterUnit::writeAllMixesOnAlt(quint16 base, quint16 channel, int value,
                                    Qt::KeyboardModifiers held)
{
    kxdriver::IMemoryApi *api = memoryApi();
    if (api && KeyboardState::isExactly(held, Qt::AltModifier))
        api->SetParamAllMixes(base, channel, value, 1);
}

void MasterUnit::attachGestureMenus()
{
    // Each knob and the fader share their menu with their value field; only
    // the reset is the control's own.
    const auto levelMenu = [this](quint16 allMixesBase, AbstractController *source,
                                  const std::function<int()> &value, bool zeroDecibels,
                                  const std::function<void()> &reset) {
        // Captures by copy, because the menu is filled long after attachGestureMenus() has
        // returned and its arguments are gone. The inner entry copies again, as it runs later
        // still.
        return [=, this](GestureMenu *menu) {
            // A base of 0 marks a parameter without per-mix ids, which gets no such entry.
            if (allMixesBase)
                menu->addEntry(GestureMenu::allMixesText(), [=, this] {
                    // The value is asked for when the entry is chosen, so all mixes get what the
                    // control shows at that moment and not what it showed when the menu was
                    // attached.
                    writeAllMixesOnAlt(allMixesBase, source->channel(), value(), Qt::AltModifier);
                });
            if (zeroDecibels)
                menu->addEntry(GestureMenu::zeroDecibelsText(),
                               [this] { slotFaderDoubleClicked(); });
            menu->addEntry(GestureMenu::defaultText(), reset);
        };
    };
    const auto fader = [this] { return m_fader->value(); };
    GestureMenu::attach(m_fader, levelMenu(ParamId::kMasterFaderBase, m_fader, fader, true, [this] {
                            m_fader->resetToDefault();
                        }));
    // The field's menu reads the fader's value, since both are bound to the same parameter; just
    // the reset goes to the field.
    GestureMenu::attach(m_faderField,
                        levelMenu(ParamId::kMasterFaderBase, m_fader, fader, true,
                                  [this] { m_faderField->resetToDefault(); }));
    // Captures by reference, which holds because this helper is only called within this function.
    // The closures it hands to attach() copy the control pointers instead.
    const auto knob = [&](DialController *dial, TextSliderController *field, quint16 base) {
        const auto value = [dial] { return dial->value(); };
        GestureMenu::attach(
            dial, levelMenu(base, dial, value, false, [dial] { dial->slotResetToDefault(); }));
        GestureMenu::attach(
            field, levelMenu(base, dial, value, false, [field] { field->resetToDefault(); }));
    };
    knob(m_panKnob, m_panField, ParamId::kMasterPanBase);
    knob(m_reverbReturnKnob, m_reverbReturnField, ParamId::kReverbReturnBase);
    // Reverb time is shared by all mixes, hence the base of 0; its menus keep only the reset to
    // default besides any history entries.
    knob(m_reverbTimeKnob, m_reverbTimeField, 0);
    GestureMenu::attach(m_muteButton, [this](GestureMenu *menu) {
        menu->addEntry(GestureMenu::allMixesText(), [this] {
            // Sends the state the button shows now, without toggling it: a lit mute button writes
            // 0 (off) to all mixes, a dark one writes 1.
            writeAllMixesOnAlt(ParamId::kMasterOnBase, 0, m_muteButton->isChecked() ? 0 : 1,
                               Qt::AltModifier);
        });
    });
}

void MasterUnit::slotMuteButtonClicked(bool toggle)
{
    // The button shows the on switch inverted: checked is off.
    writeAllMixesOnAlt(ParamId::kMasterOnBase, 0, toggle ? 0 : 1);
}

void MasterUnit::slotFaderValueChanged(int val)
{
    // Both the fader and its field end up here; the channel comes from the fader because the two
    // share one binding.
    writeAllMixesOnAlt(ParamId::kMasterFaderBase, m_fader->channel(), val);
}

void MasterUnit::slotPanValueChanged(int val)
{
    writeAllMixesOnAlt(ParamId::kMasterPanBase, m_panKnob->channel(), val);
}

void MasterUnit::slotReverbReturnValueChanged(int val)
{
    writeAllMixesOnAlt(ParamId::kReverbReturnBase, 0, val);
}

// Reached by a double click on the fader and by the 0 dB entry in the menus of the fader and its
// field.
void MasterUnit::slotFaderDoubleClicked()
{
    m_fader->setValue(ParamId::kFaderResetValue, true);
}

// Only asks the manager to open (2) or close (1) the editor. The state that counts comes back
// through slotEffectEditValueChanged(), which may set the button differently.
void MasterUnit::slotEffectButtonClicked(bool toggle)
{
    SetupData *setup = setupData();
    if (MasterEffectManager *reverb = setup ? setup->masterEffectManager() : nullptr)
        reverb->slotMasterEffectStateChanged(MixerParamMap::kMasterLeft,
                                             toggle ? kEditorOpen : kEditorClosed);
}

void MasterUnit::slotEffectEditValueChanged(int stripCh, int buttonStatus)
{
    // The signal names the strip it is meant for; reports for other strips must not change this
    // button.
    if (stripCh != MixerParamMap::kMasterLeft)
        return;
    // The report must not act like a click: a toggled signal from setChecked() would send the
    // state straight back to the manager.
    const bool wasBlocked = m_effectButton->blockSignals(true);
    m_effectButton->setEnabled(buttonStatus != 0);
    // Status 0 gives a disabled, dark button, 1 an enabled dark one, and 2 an enabled lit one.
    m_effectButton->setChecked(buttonStatus != 0 && buttonStatus != kEditorClosed);
    m_effectButton->blockSignals(wasBlocked);
    m_effectButton->repaint();
}

void MasterUnit::slotKnobMouseControlChanged(int type)
{
    // Every setting other than 0 means linear dragging; 0 means circular.
    const int mode = type != 0 ? CDial::kLinear : CDial::kCircularAbsolute;
    for (DialController *knob : {m_reverbTimeKnob, m_reverbReturnKnob, m_panKnob})
        knob->dial()->setMouseMode(mode);
}

void MasterUnit::slotSliderMouseControlChanged(int type)
{
    // Handed on as it is, unlike the knob setting, which is first translated into a dial mode.
    m_fader->setMouseMode(type);
}

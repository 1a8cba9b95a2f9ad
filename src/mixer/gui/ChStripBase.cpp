/*
 * Builds the controls of a mixer strip and ties them to the device parameters of one channel in
 * one mix. Both constructors end in build(), which creates the widgets, binds them to mix 0,
 * connects their signals and attaches the right-click menus. bindMixControls() later points the
 * same widgets at another mix. A fader or pan change then runs through a slot that looks at the
 * modifier keys and may spread the value to further mixes or inputs, while mute and solo go to the
 * MuteSolo object. The menu entries call the same gesture methods with the modifiers passed in by
 * hand, so keyboard and menu share one path.
 */
#include "mixer/ChStripBase.h"

#include "app/IgnoreMouseWidget.h"
#include "app/SharedFonts.h"
#include "controls/CDial.h"
#include "controls/ControlAccessibility.h"
#include "controls/DialController.h"
#include "controls/FaderController.h"
#include "controls/KeyboardState.h"
#include "controls/LabelController.h"
#include "controls/SimpleToggleButtonController.h"
#include "controls/TextSliderController.h"
#include "device/IMemoryApi.h"
#include "device/MuteSolo.h"
#include "device/SetupData.h"
#include "mixer/GestureMenu.h"
#include "mixer/MixerParamMap.h"
#include "mixer/NameLabelLink.h"
#include "mixer/ParamId.h"
#include "mixer/SendModule.h"

#include <functional>

namespace {

const QColor kFieldBackground(38, 38, 38);
const QColor kNameText(167, 167, 167);

// Takes the corner pixels themselves, both inclusive: span(4, 283, 45, 292) is 42 pixels wide and
// 10 high, one more each way than the plain differences.
QRect span(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void styleField(TextSliderController *field)
{
    field->setBackgroundColour(kFieldBackground);
    field->setTextColour(Qt::white);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(SharedFonts::regular8());
}

// Only an upper bound is tested, so a negative index, which stands for a slot without a channel,
// counts as an input here. Callers that need a real channel must ask showsChannel() as well.
bool isInputOrEmpty(int channelIndex)
{
    return channelIndex < MixerParamMap::kDawLeft;
}

} // namespace

ChStripBase::MixBases ChStripBase::mixBases(int channelIndex)
{
    if (channelIndex == MixerParamMap::kDawLeft || channelIndex == MixerParamMap::kDawLeft + 1)
        return {ParamId::kDawOnBase, ParamId::kDawSoloBase, ParamId::kDawFaderBase,
                ParamId::kDawPanBase};
    // The 0 in the solo place marks a pair without solo; bindMixControls() tests for it before it
    // binds the solo button.
    if (channelIndex == MixerParamMap::kMasterLeft
        || channelIndex == MixerParamMap::kMasterLeft + 1)
        return {ParamId::kMasterOnBase, 0, ParamId::kMasterFaderBase, ParamId::kMasterPanBase};
    return {ParamId::kInputOnBase, ParamId::kInputSoloBase, ParamId::kInputFaderBase,
            ParamId::kInputPanBase};
}

// The base class has to settle the channel before build() runs, because build() reads
// channelIndex() to choose the parameter bases, the name and whether there is a send.
ChStripBase::ChStripBase(QWidget *parent, SetupData *setupData, int slot)
    : BaseStrip(parent, setupData, slot)
{
    build();
}

ChStripBase::ChStripBase(QWidget *parent, int slot, int channelIndex, quint16 paramChannel,
                         SetupData *setupData)
    : BaseStrip(parent, slot, channelIndex, paramChannel, setupData)
{
    build();
}

// The order matters: the widgets come first, then the first binding, then the connections, and
// last the menus and the tab chain, which use the finished pointers, m_sendModule among them.
void ChStripBase::build()
{
    m_muteButton = new SimpleToggleButtonController(this, QPoint(4, 311),
                                                    QStringLiteral(":/images/kx_btn_mute.png"));
    m_muteButton->setObjectName(QStringLiteral("MuteButton"));
    // The parameter behind this button is the channel's on switch, so the picture has to be
    // inverted: a lit mute stands for on = 0.
    m_muteButton->setInverted(true);
    m_soloButton = new SimpleToggleButtonController(this, QPoint(4, 337),
                                                    QStringLiteral(":/images/kx_btn_solo.png"));
    m_soloButton->setObjectName(QStringLiteral("SoloButton"));

    // A strip at or above kDawLeft gets no send and m_sendModule stays null, which is why every
    // later use tests it. A slot that is empty now still gets the module, but it is left unbound
    // below.
    if (isInputOrEmpty(channelIndex())) {
        m_sendModule = new SendModule(this, channelIndex(), setupData());
        m_sendModule->move(1, 188);
    }

    m_panBackdrop = new IgnoreMouseWidget(this, std::nullopt, span(6, 242, 45, 281));
    m_panBackdrop->setObjectName(QStringLiteral("PanBackdrop"));
    m_panKnob = new DialController(this, span(12, 248, 39, 275),
                                   QStringLiteral(":/images/kx_knob_pan_wh.png"));
    m_panKnob->setObjectName(QStringLiteral("PanKnob"));
    CDial *dial = m_panKnob->dial();
    const MixBases bases = mixBases(channelIndex());
    // Knob and value field take their limits from the same range, so neither can offer a pan value
    // that the other lacks.
    const auto [panMin, panMax] = MixerParamMap::localRangeOf(bases.pan);
    dial->setRange(panMin, panMax);
    dial->setMinimumDegree(-90.0);
    dial->setMaximumDegree(90.0);
    dial->setNSubImages(121);
    dial->updateDial();
    dial->show();
    m_panKnob->setToolTip(tr("Pan"));
    m_panField = new TextSliderController(this, span(4, 283, 45, 292));
    m_panField->setObjectName(QStringLiteral("PanField"));
    styleField(m_panField);
    m_panField->setLocalRange(panMin, panMax);

    m_faderBackdrop = new IgnoreMouseWidget(this, std::nullopt, span(26, 296, 49, 461));
    m_faderBackdrop->setObjectName(QStringLiteral("FaderBackdrop"));
    m_fader = new FaderController(this, span(32, 300, 47, 462), QString(),
                                  QStringLiteral(":/images/kx_fdr_silver.png"));
    m_fader->setObjectName(QStringLiteral("Fader"));
    m_faderField = new TextSliderController(this, span(1, 463, 48, 472));
    m_faderField->setObjectName(QStringLiteral("FaderField"));
    styleField(m_faderField);
    const auto [faderMin, faderMax] = MixerParamMap::localRangeOf(bases.fader);
    m_faderField->setLocalRange(faderMin, faderMax);

    m_nameLabel = new LabelController(this, span(1, 482, 48, 491));
    m_nameLabel->setObjectName(QStringLiteral("NameLabel"));
    m_nameLabel->setFont(SharedFonts::regular8());
    m_nameLabel->setTextColour(kNameText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setText(MixerParamMap::channelName(channelIndex()));
    m_nameLink = new NameLabelLink(this);

    // Binding comes before the connections below, so a value change caused by this first bind
    // can't reach the gesture slots and be spread to other mixes while the strip is still being
    // built.
    bindMixControls(0);
    if (m_sendModule && showsChannel())
        m_sendModule->bind(ParamId::kReverbSend, paramChannel());

    // The signals only report later changes, so the current mouse modes are applied by hand once
    // before connecting.
    if (SetupData *setup = setupData()) {
        slotKnobMouseControlChanged(setup->knobMouseControl());
        slotSliderMouseControlChanged(setup->sliderMouseControl());
        connect(setup, &SetupData::knobMouseControlChanged, this,
                &ChStripBase::slotKnobMouseControlChanged);
        connect(setup, &SetupData::sliderMouseControlChanged, this,
                &ChStripBase::slotSliderMouseControlChanged);
    }
    connect(m_muteButton, &ToggleButtonController::toggled, this,
            &ChStripBase::slotMuteButtonClicked);
    // A channel silenced by another channel's solo shows a dimmed mute, a channel the
    // user muted the lit one: the mute and solo logic tells them apart.
    m_muteButton->setDimmedWhen(
        [this] {
            // Everything is looked up afresh on each call instead of being captured, so the answer
            // follows the strip when its channel or the selected mix changes.
            const SetupData *setup = setupData();
            const MuteSolo *muteSolo = setup ? setup->muteSolo() : nullptr;
            return muteSolo && showsChannel()
                && muteSolo->silencedBySolo(channelIndex(), setup->outputChannel());
        },
        tr("silenced by solo"));
    // The button is the context object, so Qt drops the connection when the button dies and the
    // captured pointer is never used after that. Being queued, the repaint runs from the event
    // loop, once the code that emitted the signal has returned.
    if (MuteSolo *muteSolo = setupData() ? setupData()->muteSolo() : nullptr)
        connect(
            muteSolo, &MuteSolo::stateChanged, m_muteButton,
            [button = m_muteButton] {
                button->update();
                // Readers hear "silenced by solo" come and go.
                ControlAccessibility::notifyTextChanged(button);
            },
            Qt::QueuedConnection);
    connect(m_soloButton, &ToggleButtonController::toggled, this,
            &ChStripBase::slotSoloButtonClicked);
    // Fader and value field are bound to the same parameter and share one slot, so a modifier
    // gesture works alike from either.
    connect(m_fader, &FaderController::valueChanged, this, &ChStripBase::slotFaderValueChanged);
    connect(m_faderField, &TextSliderController::valueChanged, this,
            &ChStripBase::slotFaderValueChanged);
    connect(m_fader, &FaderController::doubleClicked, this, &ChStripBase::slotFaderDoubleClicked);
    connect(m_panKnob, &DialController::valueChanged, this, &ChStripBase::slotPanValueChanged);
    connect(m_panField, &TextSliderController::valueChanged, this,
            &ChStripBase::slotPanValueChanged);
    attachGestureMenus();
    // Top to bottom, as the strip reads (creation order put mute and solo
    // first).
    chainTabStops(baseTabStops());
}

// The parameter id is the base plus the mix: for an input strip on mix 2 the on switch is 11 + 2 =
// 13 and the fader 16 + 2 = 18. An empty slot or an invalid mix releases the controls, so they
// don't go on following the previous channel or mix.
void ChStripBase::bindMixControls(int mix)
{
    if (!showsChannel() || !MixerParamMap::isValidMix(mix)) {
        unbindMixControls();
        return;
    }
    kxdriver::IMemoryApi *api = memoryApi();
    const MixBases bases = mixBases(channelIndex());
    const quint16 channel = paramChannel();
    m_muteButton->bindParameter(MixerParamMap::perMixId(bases.on, mix), channel, api);
    // Without this test a base of 0 would yield the bare mix number as an id and tie the button to
    // an unrelated parameter.
    if (bases.solo)
        m_soloButton->bindParameter(MixerParamMap::perMixId(bases.solo, mix), channel, api);
    m_panKnob->bindParameter(MixerParamMap::perMixId(bases.pan, mix), channel, api);
    m_panField->bindParameter(MixerParamMap::perMixId(bases.pan, mix), channel, api);
    m_fader->bindParameter(MixerParamMap::perMixId(bases.fader, mix), channel, api);
    m_faderField->bindParameter(MixerParamMap::perMixId(bases.fader, mix), channel, api);
}

// A null interface is what releases a control; its function id and channel are handed back
// unchanged. The casts give the list a single element type, since the controls are of different
// classes.
void ChStripBase::unbindMixControls()
{
    for (AbstractController *control :
         {static_cast<AbstractController *>(m_muteButton),
          static_cast<AbstractController *>(m_soloButton),
          static_cast<AbstractController *>(m_panKnob),
          static_cast<AbstractController *>(m_panField), static_cast<AbstractController *>(m_fader),
          static_cast<AbstractController *>(m_faderField)})
        control->bindParameter(control->functionId(), control->channel(), nullptr);
}

// 0 selects circular dragging and any other value linear. The send knob has to follow the pan
// knob, or the two dials of one strip would react differently to the same movement.
void ChStripBase::slotKnobMouseControlChanged(int type)
{
    const int mode = type != 0 ? CDial::kLinear : CDial::kCircularAbsolute;
    m_panKnob->dial()->setMouseMode(mode);
    if (m_sendModule)
        m_sendModule->knob()->dial()->setMouseMode(mode);
}

void ChStripBase::slotSliderMouseControlChanged(int type)
{
    m_fader->setMouseMode(type);
}

// The button says "muted" while MuteSolo takes the on value, hence the reversal: checked passes 0,
// unchecked passes 1. Without a channel or a MuteSolo object the click has no further effect here.
void ChStripBase::slotMuteButtonClicked(bool checked)
{
    MuteSolo *muteSolo = setupData() ? setupData()->muteSolo() : nullptr;
    if (!muteSolo || !showsChannel())
        return;
    muteSolo->mute(channelIndex(), checked ? 0 : 1);
}

void ChStripBase::slotSoloButtonClicked(bool checked)
{
    MuteSolo *muteSolo = setupData() ? setupData()->muteSolo() : nullptr;
    if (!muteSolo || !showsChannel())
        return;
    muteSolo->solo(channelIndex(), checked, m_soloButton);
}

void ChStripBase::slotFaderValueChanged(int val)
{
    applyFaderGesture(val, KeyboardState::modifiers());
}

// The control has its own binding for the plain write, so with no modifier held this method writes
// nothing. Without a channel or a memory interface it returns early.
void ChStripBase::applyFaderGesture(int val, Qt::KeyboardModifiers held)
{
    if (!showsChannel())
        return;
    kxdriver::IMemoryApi *api = memoryApi();
    if (!api)
        return;
    const int index = channelIndex();
    // SetParamAllMixes gets the bare block base, not an id with a mix added, unlike the call for
    // all inputs below.
    if (KeyboardState::isExactly(held, Qt::AltModifier) && index < MixerParamMap::kChannelCount)
        api->SetParamAllMixes(mixBases(index).fader, m_fader->channel(), val, 1);
    // The same level on every input of the selected mix.
    if (isInputOrEmpty(index)
        && KeyboardState::isExactly(held, Qt::ShiftModifier | Qt::ControlModifier)) {
        // This call needs the id of one mix: with mix 1 selected the input fader base 16 becomes
        // 17, and the level goes to that id on all channels.
        const int mix = setupData()->outputChannel();
        if (MixerParamMap::isValidMix(mix))
            api->SetParamAllChannels(MixerParamMap::perMixId(ParamId::kInputFaderBase, mix), val,
                                     1);
    }
}

void ChStripBase::slotPanValueChanged(int val)
{
    applyPanGesture(val, KeyboardState::modifiers());
}

// Pan knows only the Alt gesture; Shift+Ctrl has no meaning here, and the pan menu accordingly has
// no entry for all inputs.
void ChStripBase::applyPanGesture(int val, Qt::KeyboardModifiers held)
{
    if (!showsChannel())
        return;
    kxdriver::IMemoryApi *api = memoryApi();
    if (!api)
        return;
    if (KeyboardState::isExactly(held, Qt::AltModifier)
        && channelIndex() < MixerParamMap::kChannelCount)
        api->SetParamAllMixes(mixBases(channelIndex()).pan, m_panKnob->channel(), val, 1);
}

void ChStripBase::attachGestureMenus()
{
    // The value fields beside the fader and the pan knob offer what their
    // control offers; only the reset is their own (Ctrl+click on either).
    const auto faderMenu = [this](const std::function<void()> &reset) {
        // The inner lambda outlives this method, so it keeps its own copy of reset; a reference
        // would dangle once attachGestureMenus() returns.
        return [this, reset](GestureMenu *menu) {
            menu->addEntry(GestureMenu::allMixesText(),
                           [this] { applyFaderGesture(m_fader->value(), Qt::AltModifier); });
            // Tested when the menu is filled, not when it is attached, so it goes by the channel
            // the strip has at that moment.
            if (isInputOrEmpty(channelIndex()))
                menu->addEntry(GestureMenu::allInputsText(), [this] {
                    applyFaderGesture(m_fader->value(), Qt::ShiftModifier | Qt::ControlModifier);
                });
            menu->addEntry(GestureMenu::zeroDecibelsText(), [this] { slotFaderDoubleClicked(); });
            menu->addEntry(GestureMenu::defaultText(), reset);
        };
    };
    GestureMenu::attach(m_fader, faderMenu([this] { m_fader->resetToDefault(); }));
    GestureMenu::attach(m_faderField, faderMenu([this] { m_faderField->resetToDefault(); }));
    const auto panMenu = [this](const std::function<void()> &reset) {
        return [this, reset](GestureMenu *menu) {
            menu->addEntry(GestureMenu::allMixesText(),
                           [this] { applyPanGesture(m_panKnob->value(), Qt::AltModifier); });
            menu->addEntry(GestureMenu::defaultText(), reset);
        };
    };
    GestureMenu::attach(m_panKnob, panMenu([this] { m_panKnob->slotResetToDefault(); }));
    GestureMenu::attach(m_panField, panMenu([this] { m_panField->resetToDefault(); }));
    if (m_sendModule) {
        DialController *send = m_sendModule->knob();
        GestureMenu::attach(send, [send](GestureMenu *menu) {
            menu->addEntry(GestureMenu::defaultText(), [send] { send->slotResetToDefault(); });
        });
    }
    // The buttons already show the state a click gave them; the entries
    // spread it as the modifier clicks would.
    const auto switchMenu = [this](SimpleToggleButtonController *button, MuteSolo::Switch kind) {
        GestureMenu::attach(button, [this, button, kind](GestureMenu *menu) {
            // If there is no MuteSolo object or no channel, the menu is left without entries, so
            // none of the actions below has to test for either again.
            MuteSolo *muteSolo = setupData() ? setupData()->muteSolo() : nullptr;
            if (!muteSolo || !showsChannel())
                return;
            // The mute button shows the on switch inverted.
            const auto value = [button, kind] {
                // Yields the switch value to spread. A checked solo gives 1 (true == true), a
                // checked mute gives 0 (true == false), and an unchecked mute gives 1 (false ==
                // false). The entries call it when chosen, so they use the button's state at that
                // time.
                return button->isChecked() == (kind == MuteSolo::Switch::Solo) ? 1 : 0;
            };
            menu->addEntry(GestureMenu::allMixesText(), [this, muteSolo, kind, value] {
                muteSolo->applyToAllMixes(kind, channelIndex(), value());
            });
            menu->addEntry(GestureMenu::allInputsText(), [this, muteSolo, kind, value] {
                muteSolo->allChannels(kind, value(), setupData()->outputChannel());
            });
            if (kind == MuteSolo::Switch::Solo)
                menu->addEntry(GestureMenu::clearSolosText(),
                               [muteSolo, button] { muteSolo->clearAllSolos(button); });
        });
    };
    switchMenu(m_muteButton, MuteSolo::Switch::Mute);
    switchMenu(m_soloButton, MuteSolo::Switch::Solo);
}

// A strip without a send starts at the pan knob and has six stops; with a send there are eight.
// The dials are listed rather than their controllers.
QList<QWidget *> ChStripBase::baseTabStops() const
{
    QList<QWidget *> stops;
    if (m_sendModule)
        stops << m_sendModule->knob()->dial() << m_sendModule->field();
    stops << m_panKnob->dial() << m_panField << m_muteButton << m_soloButton << m_fader
          << m_faderField;
    return stops;
}

// Links each widget to its predecessor, so eight stops take seven calls; a list with one entry or
// none changes nothing.
void ChStripBase::chainTabStops(const QList<QWidget *> &stops)
{
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

// Also serves the 0 dB menu entry. This is a fixed value, separate from resetToDefault(), which
// the default entry uses.
void ChStripBase::slotFaderDoubleClicked()
{
    m_fader->setValue(ParamId::kFaderResetValue, true);
}

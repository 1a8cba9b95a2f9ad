#pragma once

#include "controls/KeyboardState.h"

#include "mixer/BaseStrip.h"

class DialController;
class FaderController;
class IgnoreMouseWidget;
class LabelController;
class MeterController;
class NotificationController;
class PopupMenuBoxController2;
class SimpleToggleButtonController;
class TextSliderController;
class ToggleButtonController;

// The master strip with the reverb section: master level, pan and on switch of
// the selected mix (ids 48, 52, 44 + mix), the reverb's type and time (105,
// 106), its return into the selected mix (121 + mix), the button that makes the
// selected mix feed the reverb (id 72) and the button that opens the reverb's
// editor. Alt on the fader, pan, return or mute reaches all four mixes.
class MasterUnit : public BaseStrip
{
    Q_OBJECT
public:
    MasterUnit(QWidget *parent, SetupData *setupData);

    MeterController *smallMeter(bool right) const { return m_smallMeters[right ? 1 : 0]; }
    MeterController *largeMeter(bool right) const { return m_largeMeters[right ? 1 : 0]; }
    ToggleButtonController *reverbSendButton() const { return m_reverbSendButton; }
    ToggleButtonController *effectButton() const { return m_effectButton; }
    PopupMenuBoxController2 *reverbTypeMenu() const { return m_reverbTypeMenu; }
    DialController *reverbTimeKnob() const { return m_reverbTimeKnob; }
    TextSliderController *reverbTimeField() const { return m_reverbTimeField; }
    DialController *reverbReturnKnob() const { return m_reverbReturnKnob; }
    TextSliderController *reverbReturnField() const { return m_reverbReturnField; }
    DialController *panKnob() const { return m_panKnob; }
    TextSliderController *panField() const { return m_panField; }
    SimpleToggleButtonController *muteButton() const { return m_muteButton; }
    FaderController *fader() const { return m_fader; }
    TextSliderController *faderField() const { return m_faderField; }
    LabelController *nameLabel() const { return m_nameLabel; }

public slots:
    void slotViewTypeChanged(int viewType);
    void slotReverbSendButtonClicked(bool isOn);
    void slotOutputChannelChanged(int index);
    void updateReverbSendButton();
    void slotMuteButtonClicked(bool toggle);
    void slotFaderValueChanged(int val);
    void slotPanValueChanged(int val);
    void slotEffectButtonClicked(bool toggle);
    void slotKnobMouseControlChanged(int type);
    void slotSliderMouseControlChanged(int type);
    void slotEffectEditValueChanged(int stripCh, int buttonStatus);
    void slotFaderDoubleClicked();
    void slotReverbReturnValueChanged(int val);

private:
    void build();
    void connectAll();
    void bindMix(int mix);
    int selectedMix() const;
    // SetParamAllMixes(base, channel, value) when exactly Alt is held: the
    // keyboard's state for the controls' slots, Alt itself for the menus.
    void writeAllMixesOnAlt(quint16 base, quint16 channel, int value,
                            Qt::KeyboardModifiers held = KeyboardState::modifiers());
    void attachGestureMenus();
    // The controls of the mixer view that the meter view hides.
    QList<QWidget *> mixerViewOnly() const;

    MeterController *m_smallMeters[2] = {};
    ToggleButtonController *m_reverbSendButton = nullptr;
    ToggleButtonController *m_effectButton = nullptr;
    PopupMenuBoxController2 *m_reverbTypeMenu = nullptr;
    IgnoreMouseWidget *m_reverbTimeBackdrop = nullptr;
    DialController *m_reverbTimeKnob = nullptr;
    TextSliderController *m_reverbTimeField = nullptr;
    IgnoreMouseWidget *m_reverbReturnBackdrop = nullptr;
    DialController *m_reverbReturnKnob = nullptr;
    TextSliderController *m_reverbReturnField = nullptr;
    IgnoreMouseWidget *m_panBackdrop = nullptr;
    DialController *m_panKnob = nullptr;
    TextSliderController *m_panField = nullptr;
    SimpleToggleButtonController *m_muteButton = nullptr;
    IgnoreMouseWidget *m_faderBackdrop = nullptr;
    FaderController *m_fader = nullptr;
    TextSliderController *m_faderField = nullptr;
    LabelController *m_nameLabel = nullptr;
    MeterController *m_largeMeters[2] = {};
    NotificationController *m_reverbMixNotification = nullptr;
};

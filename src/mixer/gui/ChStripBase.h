#pragma once

#include "mixer/BaseStrip.h"

class DialController;
class FaderController;
class IgnoreMouseWidget;
class LabelController;
class NameLabelLink;
class SendModule;
class SimpleToggleButtonController;
class TextSliderController;

// The controls of every strip with a fader (input strips and the DAW strip):
// mute, solo, the reverb send (inputs only), pan knob and field, fader and
// field, and the channel name; their bindings for a mix and the gestures that
// reach beyond the control's own parameter (Alt: all four mixes; Shift+Ctrl
// on an input fader: every input of the selected mix; double-click: 0 dB).
class ChStripBase : public BaseStrip
{
    Q_OBJECT

public:
    // The per-mix block bases a strip's controls use; 0 where it has none.
    struct MixBases {
        quint16 on;
        quint16 solo;
        quint16 fader;
        quint16 pan;
    };
    // Inputs (and slots without a channel): 11, 7, 16, 21; DAW (28, 29): 29,
    // 25, 33, 37; master (30, 31): 44, -, 48, 52.
    static MixBases mixBases(int channelIndex);

    // An input strip for `slot` under the current layout.
    ChStripBase(QWidget *parent, SetupData *setupData, int slot);
    // A strip with a fixed channel (the DAW strip: channel index 28).
    ChStripBase(QWidget *parent, int slot, int channelIndex, quint16 paramChannel,
                SetupData *setupData);

    SimpleToggleButtonController *muteButton() const { return m_muteButton; }
    SimpleToggleButtonController *soloButton() const { return m_soloButton; }
    SendModule *sendModule() const { return m_sendModule; }
    IgnoreMouseWidget *panBackdrop() const { return m_panBackdrop; }
    DialController *panKnob() const { return m_panKnob; }
    TextSliderController *panField() const { return m_panField; }
    IgnoreMouseWidget *faderBackdrop() const { return m_faderBackdrop; }
    FaderController *fader() const { return m_fader; }
    TextSliderController *faderField() const { return m_faderField; }
    LabelController *nameLabel() const { return m_nameLabel; }
    // The user's name and colour on the name label.
    NameLabelLink *nameLink() const { return m_nameLink; }

    // Binds mute, solo, pan knob and field, fader and field to base + mix on
    // the strip's parameter channel; a strip without a channel is unbound.
    void bindMixControls(int mix);
    void unbindMixControls();

    // What a fader or pan change adds beyond the control's own write, for
    // the modifiers held (Alt: all four mixes; Shift+Ctrl on an input fader:
    // every input of the selected mix). The slots pass the keyboard's state,
    // the right-click menu the gesture's modifiers.
    void applyFaderGesture(int val, Qt::KeyboardModifiers held);
    void applyPanGesture(int val, Qt::KeyboardModifiers held);

public slots:
    void slotKnobMouseControlChanged(int type);
    void slotSliderMouseControlChanged(int type);
    void slotMuteButtonClicked(bool checked);
    void slotSoloButtonClicked(bool checked);
    void slotFaderValueChanged(int val);
    void slotPanValueChanged(int val);
    void slotFaderDoubleClicked();

protected:
    // Send, pan, mute, solo, fader with their value fields: the order the
    // strip reads from top to bottom.
    QList<QWidget *> baseTabStops() const;
    static void chainTabStops(const QList<QWidget *> &stops);

private:
    void build();
    void attachGestureMenus();

    SimpleToggleButtonController *m_muteButton = nullptr;
    SimpleToggleButtonController *m_soloButton = nullptr;
    SendModule *m_sendModule = nullptr;
    IgnoreMouseWidget *m_panBackdrop = nullptr;
    DialController *m_panKnob = nullptr;
    TextSliderController *m_panField = nullptr;
    IgnoreMouseWidget *m_faderBackdrop = nullptr;
    FaderController *m_fader = nullptr;
    TextSliderController *m_faderField = nullptr;
    LabelController *m_nameLabel = nullptr;
    NameLabelLink *m_nameLink = nullptr;
};

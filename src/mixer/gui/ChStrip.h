#pragma once

#include "device/NotificationTypes.h"
#include "mixer/ChStripBase.h"

class EffectManager;
class EffectModule;
class LabelController;
class MeterController;
class NotificationController;
class P48VModule;
class PopupMenuBoxController2;
class ToggleButtonController;

// An input channel strip: the controls of ChStripBase plus the meter, the
// input icon, HPF and phase (analog), the insert-point menu, the channel
// effect module and the phantom power indicator (analog). It follows the
// selected mix, the digital layout (re-mapping its slot to a channel) and the
// reverb mix, and hands mute, solo and effect decisions to the device-wide
// managers.
class ChStrip : public ChStripBase
{
    Q_OBJECT

public:
    // `slot`: 0..23; the pair unit gives its left strip the even slot.
    ChStrip(QWidget *parent, int slot, SetupData *setupData);

    // Called by the pair unit with the pair's link state: a linked right strip
    // hides its effect module and takes over the left channel's insert point
    // and effect type; unlinked it shows the module again.
    void setLinked(bool linked);

    LabelController *inputIcon() const { return m_inputIcon; }
    ToggleButtonController *hpfButton() const { return m_hpfButton; }
    ToggleButtonController *phaseButton() const { return m_phaseButton; }
    PopupMenuBoxController2 *insertPointMenu() const { return m_insertPointMenu; }
    MeterController *meter() const { return m_meter; }
    EffectModule *effectModule() const { return m_effectModule; }
    P48VModule *phantomModule() const { return m_phantomModule; }

public slots:
    void slotDigitalLayoutChanged();
    void slotReassignPrmCh();
    void slotOutputChannelChanged(int index);
    void slotUpdateReverbSend();
    void slotChFxInsPrePatchChanged(UINT32 val);
    void slotChFxInsPostPatchChanged(UINT32 val);
    void slotEffectInsertPointChanged(int insPoint);
    void slotUpdateEffectInsertPoint(int ch, int val);

private:
    EffectManager *effectManager() const;
    // "ANLG 1 insert point", for the channel the strip shows now.
    void nameInsertPointMenu();
    void orderTabStops();
    void createPatchNotifications();
    void patchChanged(bool pre, UINT32 value);
    void showInputIcon();

    LabelController *m_inputIcon = nullptr;
    ToggleButtonController *m_hpfButton = nullptr;
    ToggleButtonController *m_phaseButton = nullptr;
    PopupMenuBoxController2 *m_insertPointMenu = nullptr;
    MeterController *m_meter = nullptr;
    EffectModule *m_effectModule = nullptr;
    P48VModule *m_phantomModule = nullptr;
    NotificationController *m_reverbMixNotification = nullptr;
    NotificationController *m_prePatchNotification = nullptr;
    NotificationController *m_postPatchNotification = nullptr;
};

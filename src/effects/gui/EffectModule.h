#pragma once

#include "device/NotificationTypes.h"
#include "mixer/BaseStrip.h"

#include <QString>

class EffectManager;
class PopupMenuBoxController2;
class ToggleButtonController;

// The effect bay of an input strip: the on button switches the channel's
// effect unit, the edit button opens its editor, the type selector shows the
// patched effect type. It keeps no effect state of its own: it follows the
// effect assignment and the setup state, and changes made from there are
// applied with the controls' signals blocked so they never travel back.
class EffectModule : public BaseStrip
{
    Q_OBJECT

public:
    // `origin`: the on button's place; the edit button and the type selector
    // are laid out from it. `background`: the bay picture (none when empty).
    EffectModule(QWidget *parent, int slot, SetupData *setupData, const QPoint &origin,
                 const QString &background);

    ToggleButtonController *onButton() const { return m_onButton; }
    ToggleButtonController *editButton() const { return m_editButton; }
    PopupMenuBoxController2 *typeSelector() const { return m_typeSelector; }

    void remap() override;

public slots:
    void slotChFxInsPrePatchChanged(UINT32 val);
    void slotChFxInsPostPatchChanged(UINT32 val);
    void slotOnOffBtnClicked(bool toggle);
    void slotEditBtnClicked(bool toggle);
    void slotEffectOnOffValueChanged(int stripCh, bool on);
    void slotEffectEditValueChanged(int ch, int buttonStatus);
    void slotEffectTypeSelected(int val);
    void slotUpdateChFxType(int stripCh, int val);

private:
    EffectManager *effectManager() const;
    void refresh();
    // The module is part of its strip for readers: its controls are named
    // after the strip's channel and listed in the strip's group.
    void nameControls();
    void patchChanged(UINT32 value);
    static void setQuietly(ToggleButtonController *button, bool checked);

    ToggleButtonController *m_onButton = nullptr;
    ToggleButtonController *m_editButton = nullptr;
    PopupMenuBoxController2 *m_typeSelector = nullptr;
};

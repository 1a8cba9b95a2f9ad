/*
 * Keeps the three effect controls of a strip in step with EffectManager and SetupData. A click
 * runs a slot that hands the strip's channel and the new value to the manager; change signals come
 * back through other slots, which ignore reports for a different channel and update the controls
 * without sending a fresh command. refresh() reads the whole state at once, on construction and
 * after remap(), while the patch slots apply single reports through patchChanged(). The manager
 * may be null, so calls to it are guarded.
 */
#include "effects/EffectModule.h"

#include "app/SharedFonts.h"
#include "controls/AccessibleGroup.h"
#include "controls/PopupMenuBoxController2.h"
#include "controls/SkinPixmaps.h"
#include "controls/ToggleButtonController.h"
#include "device/SetupData.h"
#include "effects/EffectManager.h"
#include "mixer/MixerParamMap.h"
#include "mixer/StripMenuLook.h"

#include <QSignalBlocker>

EffectModule::EffectModule(QWidget *parent, int slot, SetupData *setupData, const QPoint &origin,
                           const QString &background)
    : BaseStrip(parent, setupData, slot)
{
    setObjectName(QStringLiteral("EffectModule"));
    if (!background.isEmpty()) {
        QPalette pal = palette();
        const QBrush brush(SkinPixmaps::pixmap(background));
        // The brush is set for each colour group, so the picture stays the same when the window
        // loses focus or the strip is disabled.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setBrush(group, QPalette::Window, brush);
        setPalette(pal);
        setAutoFillBackground(true);
    }
    setFont(SharedFonts::regular8());

    m_onButton = new ToggleButtonController(this, origin, QStringLiteral(":/images/kx_btn_on.png"));
    m_onButton->setObjectName(QStringLiteral("EffectOnButton"));
    m_onButton->setToolTip(tr("Activate Effect"));

    m_editButton = new ToggleButtonController(this, origin + QPoint(22, 0),
                                              QStringLiteral(":/images/kx_btn_e.png"), true);
    m_editButton->setObjectName(QStringLiteral("EffectEditButton"));
    m_editButton->setEnabled(false);

    // QRect takes its two corners as inclusive points, so the offset (43, 10) gives a selector 44
    // wide and 11 high, starting 26 below the on button's origin.
    const QPoint selectorTopLeft = origin + QPoint(0, 26);
    m_typeSelector = new PopupMenuBoxController2(
        this, QRect(selectorTopLeft, selectorTopLeft + QPoint(43, 10)), 15, 1);
    m_typeSelector->setObjectName(QStringLiteral("EffectTypeSelector"));
    StripMenuLook::apply(m_typeSelector);
    m_typeSelector->setFont(font());
    m_typeSelector->setOpenWithOneItem(false);
    m_typeSelector->addItem(QStringLiteral("Ch.Strip"));
    m_typeSelector->show();
    m_typeSelector->setCurrentIndex(0, false);

    connect(m_onButton, &ToggleButtonController::toggled, this, &EffectModule::slotOnOffBtnClicked);
    connect(m_editButton, &ToggleButtonController::toggled, this,
            &EffectModule::slotEditBtnClicked);
    connect(m_typeSelector, &ItemSelector::selected, this, &EffectModule::slotEffectTypeSelected);
    if (EffectManager *manager = effectManager()) {
        connect(manager, &EffectManager::effectOnOffValueChanged, this,
                &EffectModule::slotEffectOnOffValueChanged);
        connect(manager, &EffectManager::effectEditValueChanged, this,
                &EffectModule::slotEffectEditValueChanged);
    }
    if (setupData)
        connect(setupData, &SetupData::chFxTypeChanged, this, &EffectModule::slotUpdateChFxType);
    nameControls();
    // Runs last because it writes to all three controls and reads the channel's current state from
    // the manager.
    refresh();
}

void EffectModule::nameControls()
{
    AccessibleGroup::unmark(this);
    const QString channel = MixerParamMap::channelName(channelIndex());
    m_onButton->setAccessibleName(tr("%1 effect").arg(channel));
    m_editButton->setAccessibleName(tr("%1 effect editor").arg(channel));
    m_typeSelector->setAccessibleName(tr("%1 effect type").arg(channel));
}

EffectManager *EffectModule::effectManager() const
{
    return setupData() ? setupData()->effectManager() : nullptr;
}

void EffectModule::setQuietly(ToggleButtonController *button, bool checked)
{
    // Without the blocker setChecked() would emit toggled, and the click slot would send the value
    // straight back to the manager as a new command.
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

void EffectModule::remap()
{
    BaseStrip::remap();
    nameControls();
    refresh();
}

void EffectModule::refresh()
{
    EffectManager *manager = effectManager();
    const int ch = channelIndex();
    // A slot without a channel (-1) or a setup without a manager leaves the controls as they are.
    if (ch == -1 || !manager)
        return;
    const bool has = manager->hasEffect(ch);
    setQuietly(m_onButton, has);
    m_typeSelector->setCurrentIndex(setupData()->chFxType(ch), false);
    m_editButton->setEnabled(has);
    setQuietly(m_editButton, manager->isEditing(ch));
}

// Serves both the pre and the post patch slot. The value decides the type alone, while on and off
// come from the manager's hasEffect(); a value of 0 leaves the shown type unchanged.
void EffectModule::patchChanged(UINT32 value)
{
    EffectManager *manager = effectManager();
    if (channelIndex() == -1 || !manager)
        return;
    const bool has = manager->hasEffect(channelIndex());
    setQuietly(m_onButton, has);
    m_editButton->setEnabled(has);
    if (!has)
        setQuietly(m_editButton, false);
    if (value != 0)
        m_typeSelector->setCurrentIndex(EffectManager::typeOfPatch(int(value)), false);
}

void EffectModule::slotChFxInsPrePatchChanged(UINT32 val)
{
    patchChanged(val);
}

void EffectModule::slotChFxInsPostPatchChanged(UINT32 val)
{
    patchChanged(val);
}

void EffectModule::slotOnOffBtnClicked(bool toggle)
{
    // The edit key follows the click at once, without waiting for the manager's report. Switching
    // off also unchecks it quietly, so no separate edit command goes out.
    m_editButton->setEnabled(toggle);
    if (!toggle)
        setQuietly(m_editButton, false);
    if (EffectManager *manager = effectManager())
        manager->setEffectEnabled(channelIndex(), toggle);
}

void EffectModule::slotEditBtnClicked(bool toggle)
{
    // 2 means being edited and 1 means not being edited, the same numbers
    // slotEffectEditValueChanged() reads from a report.
    if (EffectManager *manager = effectManager())
        manager->slotTFBEffectStateChanged(channelIndex(), toggle ? 2 : 1, -1);
}

void EffectModule::slotEffectOnOffValueChanged(int stripCh, bool on)
{
    if (stripCh != channelIndex())
        return;
    setQuietly(m_onButton, on);
    if (!on) {
        m_editButton->setEnabled(false);
        setQuietly(m_editButton, false);
    }
}

// Status 0 disables the edit key, 1 enables it unchecked, and other values, such as 2, enable it
// checked.
void EffectModule::slotEffectEditValueChanged(int ch, int buttonStatus)
{
    if (ch != channelIndex())
        return;
    {
        const QSignalBlocker blocker(m_editButton);
        m_editButton->setEnabled(buttonStatus != 0);
        m_editButton->setChecked(buttonStatus != 0 && buttonStatus != 1);
    }
    m_editButton->repaint();
}

void EffectModule::slotEffectTypeSelected(int val)
{
    if (EffectManager *manager = effectManager())
        manager->changeEffectType(channelIndex(), val);
}

void EffectModule::slotUpdateChFxType(int stripCh, int val)
{
    if (stripCh == channelIndex())
        m_typeSelector->setCurrentIndex(val, false);
}

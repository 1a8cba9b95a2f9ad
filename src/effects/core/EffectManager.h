#pragma once

#include "effects/EditorHandle.h"

#include <QList>
#include <QObject>

class QTimer;
class SetupData;

// The channel-strip effects: switching a channel's effect unit on and off,
// re-patching it when the insert point or the effect type changes, keeping a
// linked pair consistent, and the editor window of each effect type with the
// channel it edits. It drives the edit state every effect module shows:
//   0 no effect (edit button disabled), 1 effect not in the editor,
//   2 the editor shows this channel.
// Every device call takes the channel's parameter channel; only the shortage
// answer of IsEffectUnavailable is examined.
class EffectManager : public QObject
{
    Q_OBJECT

public:
    // Effect types that have an editor entry (type 0, "Ch.Strip").
    static constexpr int kEditorTypes = 1;

    explicit EffectManager(SetupData *setupData);
    ~EffectManager() override;

    // The effect type of a patch value: 1 for units 9 and above, else 0.
    static int typeOfPatch(int patch) { return patch >= 9 ? 1 : 0; }

    void setEffectEnabled(int ch, bool on);
    void prepareLinkChange(int ch, bool linking);
    void completeLinkChange(int ch, bool linking);
    void applyLinkState(int ch, bool linked);
    void repatchInsertPoint(int ch, int point);
    void changeEffectType(int ch, int type);
    void syncFromPatch(int ch);

    bool hasEffect(int ch) const;
    int effectUnitIndex(int ch) const;
    bool isEditing(int ch) const;
    // The edited channel of an effect type (-1 none) and its editor (or null).
    int editedChannel(int type) const;
    EffectEditor *editor(int type) const;
    // Opens the editor on `ch` as its edit key does, and shows that key
    // pressed: for a preset opened from outside the editor.
    void openEditor(int ch);

    // The time after a sampling-rate change in which the device's releases
    // are collected before the user is told of them.
    static constexpr int kRateChangeSettleMs = 500;
    bool lostEffectsCheckPending() const;

    void showEditors();
    void hideEditors();
    void deleteEditors();
    void requestCloseEditors();

signals:
    void effectOnOffValueChanged(int ch, bool on);
    void effectEditValueChanged(int ch, int state);

public slots:
    void slotTFBEffectStateChanged(int ch, int state, int typeIndex);
    void slotTFBEffectStateChanged(int ch, int state);
    void slotEffectChannelChanged(int ch);
    void slotDigitalLayoutChanged();
    void slotSamplingFrequencyChanged(int index);

private:
    // Which input channels hold a unit, as the editor last knew it.
    void rememberEffects();
    // Whether the device already runs at a rate the setup state has not
    // taken yet (its patch reports then come from the rate change).
    bool rateChangePending() const;
    // Tells the user which channels the last rate change cost their effect.
    void reportLostEffects();
    static bool hasEntry(int type) { return type >= 0 && type < kEditorTypes; }
    int patchOf(int ch) const;
    int readParam(quint16 id, int ch) const;
    bool isLinked(int ch) const;
    int effectType(int ch) const;
    bool unitLacking(int type, int ch) const;
    void patch(int type, int ch, int point);
    void release(int type, int ch);
    // Edit state 1 for a channel that leaves the editor, and for its partner
    // when linked.
    void releaseEditState(int ch);
    void openEditor(int ch, int type);
    void closeEditorOf(int ch);
    void closeQuietly(int type);
    void refresh(EffectEditor *editor);

    SetupData *m_setupData;
    QList<int> m_editedChannel;
    QList<EditorHandle> m_editors;
    QList<bool> m_hadEffect;
    QTimer *m_lossCheck;
};

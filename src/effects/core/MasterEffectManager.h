#pragma once

#include "effects/EditorHandle.h"

#include <QObject>

class SetupData;

// The reverb editor window and the edit state of the master section's effect
// button, which addresses the reverb as channel 30.
class MasterEffectManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReverbChannel = 30;

    explicit MasterEffectManager(SetupData *setupData);
    ~MasterEffectManager() override;

    EffectEditor *editor() const { return m_editor.get(); }

    // Opens (or brings forward) the reverb editor as the master section's
    // effect key does, and shows that key pressed: for a preset opened from
    // outside the editor.
    void openEditor();
    void showEditor();
    void hideEditor();
    void deleteEditor();
    void requestCloseEditor();

signals:
    void effectEditValueChanged(int ch, int state);

public slots:
    // State 2 opens (or shows) the reverb editor, any other state closes it.
    void slotMasterEffectStateChanged(int ch, int state);

private:
    SetupData *m_setupData;
    EditorHandle m_editor;
};

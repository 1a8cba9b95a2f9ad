#pragma once

#include "scenes/SkinnedDialog.h"

class LabelController;
class ListBox;
class PushButtonController;
class SceneMemory;
class SetupData;

// Asks for a slot (1..20) and a name and stores the device's current state
// there. Proposes the current scene's slot and name (or the first empty slot
// with its default name) and opens the name editor at once. Modal, deleted
// when closed; OK acts once.
class SceneStoreDlg : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit SceneStoreDlg(SetupData *setupData);

    ListBox *slotList() const { return m_list; }
    LabelController *nameField() const { return m_nameField; }
    bool isDone() const { return m_done; }

signals:
    void sceneStoreCompleted();
    void sendStoreSceneCommand();

public slots:
    void slotOkButtonClicked();
    void slotCloseButtonClicked();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    // While the name editor is open, OK and Cancel wait for it.
    bool isEditingName() const;

    ListBox *m_list = nullptr;
    SceneMemory *m_sceneMemory = nullptr;
    LabelController *m_nameField = nullptr;
    bool m_done = false;
    SetupData *m_setupData = nullptr;
};

#pragma once

#include "scenes/SkinnedDialog.h"

class ListBox;
class PushButtonController;
class SceneMemory;
class SetupData;

// Shows the scenes of another scene file (left, already read into the scene
// memory's import list) beside the program's own (right) and lets the user
// copy scenes across slot by slot before committing them with OK. Closing
// without OK, or being destroyed, drops every pending choice.
class ImportSceneDlg : public SkinnedDialog
{
    Q_OBJECT

public:
    explicit ImportSceneDlg(SetupData *setupData);
    ~ImportSceneDlg() override;

    ListBox *importList() const { return m_importList; }
    ListBox *sceneList() const { return m_sceneList; }
    PushButtonController *okButton() const { return m_okButton; }
    bool isDone() const { return m_done; }

signals:
    void sceneStoreCompleted();
    void sendStoreSceneCommand();

public slots:
    void slotImportButtonClicked();
    void slotOkButtonClicked();
    void slotCloseButtonClicked();
    void slotFileButtonClicked();
    void slotLeftKeyPressed();
    void slotRightKeyPressed();

private:
    void fillImportList();

    ListBox *m_importList = nullptr;
    ListBox *m_sceneList = nullptr;
    bool m_done = false;
    PushButtonController *m_okButton = nullptr;
    SetupData *m_setupData = nullptr;
    SceneMemory *m_sceneMemory = nullptr;
};

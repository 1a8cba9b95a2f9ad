#pragma once

#include "app/BaseArea.h"

#include <QPixmap>
#include <QPointer>

class ButtonGroup;
class CMenuStyle;
class ComboBoxController;
class DocumentLauncher;
class HelpViewer;
class LabelController;
class PushButtonController;
class QDialog;
class QShortcut;
class QTimer;
class SceneMemory;
class ToggleButtonController;

// The strip at the top of the frameless main window: its title bar (close,
// minimise, dragging by the background) and its command bar (file menu,
// scene selector with number and name, scene store, the four view buttons,
// help). The scene commands call the scene memory.
//
// Two states silence the commands: busy, from a scene store or recall until
// the device reports completion (10 s at most), and masked, while a mask
// covers the views. Close, minimise and help always work.
class ToolArea : public BaseArea
{
    Q_OBJECT

public:
    static constexpr int kStoreTimeoutMs = 10000;
    static constexpr int kSceneItems = 21;
    static constexpr int kViewButtons = 4;

    ToolArea(QWidget *parent, SetupData *setupData);
    ~ToolArea() override;

    // "KX460_OperationManual.pdf" in the folder of the running program.
    static QString defaultManualPath();
    // The help document and what opens it (tests replace both).
    void setManualPath(const QString &path) { m_manualPath = path; }
    QString manualPath() const { return m_manualPath; }
    DocumentLauncher *documentLauncher() const { return m_documentLauncher; }
    // The manual inside the editor, opened at a chapter (ManualChapters ids);
    // one window, made on first use. helpViewer() is null until then.
    void showManualChapter(const QString &chapter);
    HelpViewer *helpViewer() const;
    // The chapter of what the user is looking at: the effect chapter for an
    // effect editor window, else the chapter of the main window's view.
    QString chapterForActiveWindow() const;

    // The longest busy state; tests shorten it.
    void setStoreTimeout(int ms);

    // Before a scene file replaces the scene memory: when the scenes have
    // changes, asks "Save changes to ..." (Yes, No, Cancel) naming the file
    // the scenes came from, and saves on Yes. `opening`, when known, is the
    // file about to be opened: it is never offered as the place to save.
    // True when the replacing may go on; false on Cancel or a failed save.
    bool saveChangesFirst(const QString &opening = QString());
    // The full path of the scene file the scenes came from (opened or saved
    // last), or empty: none, or the scenes were initialised since.
    QString sceneFilePath() const { return m_sceneFilePath; }
    // A scene file has just been read into the scenes or written from them.
    void noteSceneFile(const QString &path);
    // Saves the scenes through the save dialog, suggesting `suggested` (a
    // full path or a bare name; empty: the scenes' file, else "Untitled");
    // remembers the file on success.
    bool saveScenes(const QString &suggested = QString());
    bool isBusy() const;

    PushButtonController *closeButton() const { return m_closeButton; }
    PushButtonController *minimizeButton() const { return m_minimizeButton; }
    PushButtonController *fileButton() const { return m_fileButton; }
    PushButtonController *storeButton() const { return m_storeButton; }
    PushButtonController *helpButton() const { return m_helpButton; }
    ButtonGroup *viewGroup() const { return m_viewGroup; }
    ToggleButtonController *viewButton(int viewType) const;
    LabelController *sceneNumberLabel() const { return m_sceneNumber; }
    ComboBoxController *sceneList() const { return m_sceneList; }
    // The open scene dialogs (the device-lock handling closes them), or null.
    QDialog *sceneStoreDialog() const { return m_sceneStoreDlg; }
    QDialog *importSceneDialog() const { return m_importSceneDlg; }

public slots:
    void slotUpdateSceneList();
    void finishStore();
    void slotCloseButtonClicked();
    void slotViewButtonChanged(int id);
    void slotMinimizeButtonClicked();
    void slotMenuButtonClicked();
    void slotFileOpen();
    void slotFileSave();
    void slotSceneListOpen();
    void slotImportScene();
    void slotInitializeScene();
    void slotSceneStoreButtonClicked();
    void slotQuestionButtonClicked();
    // F1, in every window of the program: the manual inside the editor at
    // the chapter of the active window.
    void slotContextHelp();
    void slotChangeDispSize(int dispSize);
    void slotSceneListSelected(int index);
    void slotSceneNameEditTextChanged(const QString &text);
    void slotSendStoreSceneCommand();
    void slotBlindEnabled(bool enable);
    void slotMixerViewSelected();
    void slotMeterViewSelected();
    void slotSetupViewSelected();
    void slotAboutViewSelected();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createButtons();
    void createSceneSelector();
    void connectAll();
    void createShortcuts();
    // The commands run only while the scene list is enabled: neither busy
    // nor masked.
    bool commandsOpen() const;
    // The scene list and the store button are usable exactly when the tool
    // area is neither busy nor masked.
    void updateSceneControls();
    void showSceneNumber(int scene);
    void selectView(int viewType);
    // Runs a scene dialog modally and forgets it afterwards.
    void runDialog(QPointer<QDialog> &dialog);
    SceneMemory *sceneMemory() const;
    void showManualFailure(const QString &path);

    PushButtonController *m_closeButton = nullptr;
    PushButtonController *m_minimizeButton = nullptr;
    PushButtonController *m_fileButton = nullptr;
    PushButtonController *m_storeButton = nullptr;
    PushButtonController *m_helpButton = nullptr;
    ButtonGroup *m_viewGroup = nullptr;
    LabelController *m_sceneNumber = nullptr;
    ComboBoxController *m_sceneList = nullptr;
    QPixmap m_backLarge;
    QPixmap m_backMedium;
    QPixmap m_backSmall;
    QTimer *m_storeTimer = nullptr;
    QPointer<QDialog> m_sceneStoreDlg;
    QPointer<QDialog> m_importSceneDlg;

    CMenuStyle *m_menuStyle = nullptr;
    bool m_masked = false;
    QString m_manualPath;
    QString m_sceneFilePath;
    DocumentLauncher *m_documentLauncher = nullptr;
    QPointer<HelpViewer> m_helpViewer;
};

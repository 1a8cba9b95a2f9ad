/*
 * Copies scenes from a loaded scene file into the program's slots, with the scene memory holding
 * the choices until they are committed. Import registers a source and destination pair and
 * previews the name on the right; OK asks first if the current scene is affected, checks the
 * device and commits; the destructor resets the import state. List rows count from 0 and scene
 * numbers from 1, so code crossing between them shifts by one.
 */
#include "scenes/ImportSceneDlg.h"

#include "app/MyMessageBox.h"
#include "controls/ListBox.h"
#include "controls/PushButtonController.h"
#include "device/SetupData.h"
#include "scenes/SceneMemory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QShortcut>

ImportSceneDlg::ImportSceneDlg(SetupData *setupData)
    : SkinnedDialog(QSize(462, 433), QStringLiteral(":/images/kx_back_import.png"),
                    QRect(0, 0, 460, 32)),
      m_setupData(setupData),
      m_sceneMemory(setupData ? setupData->sceneMemory() : nullptr)
{
    setObjectName(QStringLiteral("ImportSceneDlg"));
    setAccessibleName(tr("Import Scenes"));
    setFocusPolicy(Qt::NoFocus);

    PushButtonController *import =
        createButton(QPoint(221, 214), QStringLiteral(":/images/kx_btn_import.png"),
                     QStringLiteral("importButton"));
    PushButtonController *file =
        createButton(QPoint(197, 41), QStringLiteral(":/images/kx_btn_folder.png"),
                     QStringLiteral("fileButton"));
    m_okButton = createButton(QPoint(323, 396), QStringLiteral(":/images/kx_btn_ok.png"),
                              QStringLiteral("okButton"));
    // Nothing has been assigned yet; slotImportButtonClicked enables the button with the first
    // assignment.
    m_okButton->setEnabled(false);
    PushButtonController *cancel =
        createButton(QPoint(385, 396), QStringLiteral(":/images/kx_btn_cancel.png"),
                     QStringLiteral("cancelButton"));
    PushButtonController *closeButton = createButton(
        QPoint(7, 7), QStringLiteral(":/images/kx_btn_close.png"), QStringLiteral("closeButton"));
    import->setAccessibleName(tr("Import"));
    file->setAccessibleName(tr("Open scene file"));
    m_okButton->setAccessibleName(tr("OK"));
    cancel->setAccessibleName(tr("Cancel"));
    closeButton->setAccessibleName(tr("Close"));
    connect(import, qOverload<>(&PushButtonController::clicked), this,
            &ImportSceneDlg::slotImportButtonClicked);
    connect(m_okButton, qOverload<>(&PushButtonController::clicked), this,
            &ImportSceneDlg::slotOkButtonClicked);
    connect(cancel, qOverload<>(&PushButtonController::clicked), this,
            &ImportSceneDlg::slotCloseButtonClicked);
    connect(closeButton, qOverload<>(&PushButtonController::clicked), this,
            &ImportSceneDlg::slotCloseButtonClicked);
    connect(file, qOverload<>(&PushButtonController::clicked), this,
            &ImportSceneDlg::slotFileButtonClicked);

    const QString itemPicture = QStringLiteral(":/images/kx_back_textbox.png");
    m_importList =
        createSlotList(QRect(28, 64, 189, 319), itemPicture, QStringLiteral("importList"));
    m_sceneList =
        createSlotList(QRect(245, 64, 189, 319), itemPicture, QStringLiteral("sceneList"));
    m_importList->setAccessibleName(tr("Scenes in the file"));
    m_sceneList->setAccessibleName(tr("Scenes"));
    // Without a scene memory the 0 fails the range tests below, so no row is coloured and row 0 is
    // selected.
    const int current = m_sceneMemory ? m_sceneMemory->currentScene() : 0;
    // Rows are added in scene order, which the row + 1 arithmetic in the slots relies on: scene 5
    // sits in row 4.
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i) {
        m_importList->addItem(m_sceneMemory ? m_sceneMemory->importSceneName(i)
                                            : SceneEntry::emptyName());
        m_sceneList->addItem(m_sceneMemory ? m_sceneMemory->sceneName(i) : SceneEntry::emptyName());
    }
    // The current scene stands out in green.
    if (current >= SceneEntry::kFirstScene && current <= SceneEntry::kLastScene)
        m_sceneList->setItemColours(current - 1, QColor(0, 128, 0), QColor(0, 255, 0));
    m_importList->setCurrentIndex(0);
    m_sceneList->setCurrentIndex(
        current >= SceneEntry::kFirstScene && current <= SceneEntry::kLastScene ? current - 1 : 0);
    m_importList->show();
    m_sceneList->show();
    m_importList->setFocus(Qt::OtherFocusReason);

    auto shortcut = [this](const QKeySequence &keys, void (ImportSceneDlg::*slot)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_Escape), &ImportSceneDlg::slotCloseButtonClicked);
    // Qt tells the keypad's Enter from the main Return key, so both are bound.
    shortcut(QKeySequence(Qt::Key_Enter), &ImportSceneDlg::slotOkButtonClicked);
    shortcut(QKeySequence(Qt::Key_Return), &ImportSceneDlg::slotOkButtonClicked);
    shortcut(QKeySequence(Qt::Key_Left), &ImportSceneDlg::slotLeftKeyPressed);
    shortcut(QKeySequence(Qt::Key_Right), &ImportSceneDlg::slotRightKeyPressed);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), &ImportSceneDlg::slotFileButtonClicked);
}

// Closing deletes the dialog, so this also runs after a successful OK, when commitImport has
// already been called.
ImportSceneDlg::~ImportSceneDlg()
{
    // Whatever was chosen and not committed is dropped.
    if (m_sceneMemory)
        m_sceneMemory->prepareImport();
}

// Rewrites the existing rows in place and uses m_sceneMemory unchecked, so the caller must have
// ruled out null, as slotFileButtonClicked does.
void ImportSceneDlg::fillImportList()
{
    for (int i = 0; i < m_importList->count(); ++i)
        m_importList->setItemText(i, m_sceneMemory->importSceneName(i + 1));
    m_importList->update();
}

void ImportSceneDlg::slotImportButtonClicked()
{
    if (!m_sceneMemory)
        return;
    // With row 2 selected on the left and row 6 on the right, this assigns scene 3 to slot 7 and
    // shows its name in row 6.
    const int source = m_importList->currentIndex() + 1;
    const int destination = m_sceneList->currentIndex() + 1;
    m_sceneMemory->assignImport(source, destination);
    m_sceneList->setItemText(destination - 1, m_sceneMemory->importSceneName(source));
    m_sceneList->update();
    m_okButton->setEnabled(true);
}

void ImportSceneDlg::slotFileButtonClicked()
{
    if (!m_sceneMemory)
        return;
    QPointer<QWidget> focus = focusWidget();
    m_sceneMemory->chooseAndLoadSceneFile(this, true);
    // m_setupData needs no null test here: a non-null m_sceneMemory can only have come from it.
    // The close event is posted rather than handled at once, so the focus code below runs first.
    if (!m_setupData->inUseByOther() && !m_setupData->blind()) {
        fillImportList();
    } else {
        // The device went away while the file dialog was open.
        QCoreApplication::postEvent(this, new QCloseEvent);
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void ImportSceneDlg::slotOkButtonClicked()
{
    if (m_done)
        return;
    // Set before the question, because that waits for an answer and a second OK in the meantime
    // must not get through. Answering anything but Yes clears it so that OK works again.
    m_done = true;
    if (m_sceneMemory && m_sceneMemory->importTouchesCurrent()
        && MyMessageBox::question(this, tr("Parameter is modified.\nOK?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes) {
        m_done = false;
        return;
    }
    // The device may have gone or been taken while the question was open:
    // the close request passed this dialog by, and nothing may be written.
    if (m_setupData && (m_setupData->inUseByOther() || m_setupData->blind())) {
        // Neither signal goes out on this path, and the destructor drops the pending choices.
        close();
        return;
    }
    // The result of commitImport decides only about sendStoreSceneCommand; sceneStoreCompleted
    // follows either way, so a receiver cannot take it as proof that scenes were written.
    if (m_sceneMemory && m_sceneMemory->commitImport())
        emit sendStoreSceneCommand();
    emit sceneStoreCompleted();
    close();
}

void ImportSceneDlg::slotCloseButtonClicked()
{
    close();
}

void ImportSceneDlg::slotLeftKeyPressed()
{
    if (!m_importList->hasFocus())
        m_importList->setFocus(Qt::OtherFocusReason);
}

void ImportSceneDlg::slotRightKeyPressed()
{
    if (!m_sceneList->hasFocus())
        m_sceneList->setFocus(Qt::OtherFocusReason);
}

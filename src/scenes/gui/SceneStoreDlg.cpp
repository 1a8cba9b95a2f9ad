/*
 * Proposes a slot and a name, lets the user change both, and has the scene memory store under
 * them. The name editor opens at once, and while it has the focus the OK and close slots return
 * early, so Return or Escape then leaves the dialog open. A later OK sets m_done, checks the
 * device, stores, emits the signals and closes. Slot numbers are one above the list rows.
 */
#include "scenes/SceneStoreDlg.h"

#include "app/SharedFonts.h"
#include "controls/CustomLineEdit.h"
#include "controls/LabelController.h"
#include "controls/ListBox.h"
#include "controls/PushButtonController.h"
#include "controls/ReaderAnnouncement.h"
#include "device/SetupData.h"
#include "scenes/SceneMemory.h"

#include <QShortcut>

// m_sceneMemory is declared before m_setupData and so is initialised first; it has to be taken
// from the parameter, as the member has no value yet at that point.
SceneStoreDlg::SceneStoreDlg(SetupData *setupData)
    : SkinnedDialog(QSize(247, 472), QStringLiteral(":/images/kx_back_store.png"),
                    QRect(0, 0, 247, 32)),
      m_sceneMemory(setupData ? setupData->sceneMemory() : nullptr),
      m_setupData(setupData)
{
    setObjectName(QStringLiteral("SceneStoreDlg"));
    setAccessibleName(tr("Store Scene"));
    setFocusPolicy(Qt::ClickFocus);

    // The current scene's slot and name; without one, the first empty slot.
    int slot = m_sceneMemory ? m_sceneMemory->currentScene() : 0;
    QString name;
    // A slot in range implies a scene memory, since without one slot is 0; that is why the pointer
    // is used unchecked here. A current scene that is not stored gets the default name.
    if (slot >= SceneEntry::kFirstScene && slot <= SceneEntry::kLastScene) {
        name = m_sceneMemory->isStoredScene(slot) ? m_sceneMemory->sceneName(slot)
                                                  : SceneMemory::defaultSceneName(slot);
    } else {
        slot = (m_sceneMemory && m_sceneMemory->hasEmptyScene(false))
            ? m_sceneMemory->firstEmptyScene(false)
            : SceneEntry::kFirstScene;
        name = SceneMemory::defaultSceneName(slot);
    }

    m_nameField = new LabelController(this, QRect(51, 63, 166, 15));
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setAccessibleName(tr("Scene name"));
    m_nameField->setBackgroundColour(QColor(0, 0, 0));
    m_nameField->setTextColour(QColor(16, 155, 190));
    m_nameField->setFont(SharedFonts::bold10());
    m_nameField->setEditable(true);
    m_nameField->setEditorMaxLength(16);
    m_nameField->setText(name);

    PushButtonController *ok = createButton(
        QPoint(106, 435), QStringLiteral(":/images/kx_btn_ok.png"), QStringLiteral("okButton"));
    PushButtonController *cancel =
        createButton(QPoint(168, 435), QStringLiteral(":/images/kx_btn_cancel.png"),
                     QStringLiteral("cancelButton"));
    PushButtonController *closeButton = createButton(
        QPoint(7, 7), QStringLiteral(":/images/kx_btn_close.png"), QStringLiteral("closeButton"));
    ok->setAccessibleName(tr("OK"));
    cancel->setAccessibleName(tr("Cancel"));
    closeButton->setAccessibleName(tr("Close"));
    connect(ok, qOverload<>(&PushButtonController::clicked), this,
            &SceneStoreDlg::slotOkButtonClicked);
    connect(cancel, qOverload<>(&PushButtonController::clicked), this,
            &SceneStoreDlg::slotCloseButtonClicked);
    connect(closeButton, qOverload<>(&PushButtonController::clicked), this,
            &SceneStoreDlg::slotCloseButtonClicked);

    m_list = createSlotList(QRect(28, 103, 189, 320),
                            QStringLiteral(":/images/iom_bak_textbox_store.png"),
                            QStringLiteral("slotList"));
    m_list->setAccessibleName(tr("Scenes"));
    for (int i = SceneEntry::kFirstScene; i <= SceneEntry::kLastScene; ++i)
        m_list->addItem(m_sceneMemory ? m_sceneMemory->sceneName(i) : SceneEntry::emptyName());
    m_list->setCurrentIndex(slot - 1);
    m_list->show();
    m_list->setFocus(Qt::OtherFocusReason);
    // Tab: the name, the slots, OK, Cancel, Close, as the dialog reads.
    setTabOrder(m_nameField, m_list);
    // Each call puts its second widget directly after its first, so the chain is built from front
    // to back.
    setTabOrder(m_list, ok);
    setTabOrder(ok, cancel);
    setTabOrder(cancel, closeButton);

    // Comes after m_list->setFocus, which would otherwise take the focus away from the editor
    // again.
    m_nameField->startEditing();

    auto shortcut = [this](const QKeySequence &keys, void (SceneStoreDlg::*handler)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::Key_Escape), &SceneStoreDlg::slotCloseButtonClicked);
    shortcut(QKeySequence(Qt::Key_Enter), &SceneStoreDlg::slotOkButtonClicked);
    shortcut(QKeySequence(Qt::Key_Return), &SceneStoreDlg::slotOkButtonClicked);
}

// Goes by the type of the focused child; with no focused child the cast yields null and the answer
// is false.
bool SceneStoreDlg::isEditingName() const
{
    return qobject_cast<NS_KXUtilities::CustomLineEdit *>(focusWidget()) != nullptr;
}

// Qt::ClickFocus lets a click on the background focus the dialog itself; the focus is passed on to
// the list, and isEditingName then returns false.
void SceneStoreDlg::focusInEvent(QFocusEvent *event)
{
    SkinnedDialog::focusInEvent(event);
    m_list->setFocus(Qt::OtherFocusReason);
}

void SceneStoreDlg::slotOkButtonClicked()
{
    // Return while the name editor is open only ends the editing (the editor
    // gives up the focus when the key is released).
    if (isEditingName() || m_done)
        return;
    // Never cleared, as each path below ends in close().
    m_done = true;
    // A store while the device is gone or taken would reach no device.
    if (m_setupData && (m_setupData->inUseByOther() || m_setupData->blind())) {
        close();
        return;
    }
    const int slot = m_list->currentIndex() + 1;
    // When storeScene fails, nothing is sent or announced, yet sceneStoreCompleted still goes out
    // and the dialog closes. The announcement fills in the name last, so that a percent sign
    // followed by a digit in it is not taken for a placeholder.
    if (m_sceneMemory && m_sceneMemory->storeScene(slot, m_nameField->text())) {
        emit sendStoreSceneCommand();
        // The dialog closes: readers hear what was stored in the main window.
        ReaderAnnouncement::sayInMainWindow(
            tr("Scene %1 \"%2\" stored").arg(slot).arg(m_nameField->text()));
    }
    emit sceneStoreCompleted();
    close();
}

void SceneStoreDlg::slotCloseButtonClicked()
{
    if (isEditingName())
        return;
    close();
}

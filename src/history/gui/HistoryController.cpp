/*
 * Connects keys, menus and mouse presses to the edit history. Shortcuts and menu entries lead to
 * undo(), redo() and showHistory(), which fetch the history from the setup on each call, do
 * nothing when there is none, and pass mayWrite() before they change the device. Separately, an
 * event filter on the whole application watches mouse buttons and marks where a gesture begins and
 * ends. Where labels are listed or an undo starts, the step still open is closed first, so that it
 * counts as the latest one.
 */
#include "history/HistoryController.h"

#include "app/MyMessageBox.h"
#include "controls/ReaderAnnouncement.h"
#include "device/SetupData.h"
#include "history/EditHistory.h"
#include "history/HistoryMenu.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>

HistoryController::HistoryController(QWidget *window, SetupData *setup)
    : QObject(window), m_window(window), m_setup(setup)
{
    // of() finds the controller by this name, so the two strings must stay the same.
    setObjectName(QStringLiteral("HistoryController"));
    const auto bind = [this](QKeyCombination keys, void (HistoryController::*slot)()) {
        auto *shortcut = new QShortcut(QKeySequence(keys), m_window);
        // The application context makes the keys work in the effect windows too, which are
        // top-level windows of their own.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    bind(Qt::CTRL | Qt::Key_Z, &HistoryController::undo);
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &HistoryController::redo);
    bind(Qt::CTRL | Qt::Key_Y, &HistoryController::redo);
    // Installed on the application, the filter sees the events of every widget, so no control has
    // to report its own gestures.
    qApp->installEventFilter(this);
}

HistoryController::~HistoryController()
{
    qApp->removeEventFilter(this);
}

HistoryController *HistoryController::of(const QWidget *widget)
{
    // An effect window is a window of its own: the editor's one controller serves it too.
    if (widget)
        if (auto *found = widget->window()->findChild<HistoryController *>(
                QStringLiteral("HistoryController")))
            return found;
    // Reached for a null widget or a window without a controller; the first top-level window that
    // has one answers.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = top->findChild<HistoryController *>(QStringLiteral("HistoryController")))
            return found;
    return nullptr;
}

EditHistory *HistoryController::history() const
{
    return m_setup ? m_setup->history() : nullptr;
}

QString HistoryController::undoText(const QString &label)
{
    return label.isEmpty() ? tr("Undo") : tr("Undo %1").arg(label);
}

QString HistoryController::redoText(const QString &label)
{
    return label.isEmpty() ? tr("Redo") : tr("Redo %1").arg(label);
}

QString HistoryController::historyText()
{
    return tr("History...");
}

void HistoryController::addEntries(QMenu *menu, bool withList)
{
    EditHistory *steps = history();
    if (!menu || !steps)
        return;
    // Must come before the labels and counts are read, or the entries could miss the step still
    // being gathered.
    steps->closeOpenStep();
    QAction *undoEntry = menu->addAction(undoText(steps->undoLabel(0)) + QStringLiteral("\tCtrl+Z"),
                                         this, &HistoryController::undo);
    undoEntry->setEnabled(steps->undoCount() > 0);
    QAction *redoEntry =
        menu->addAction(redoText(steps->redoLabel(0)) + QStringLiteral("\tCtrl+Shift+Z"), this,
                        &HistoryController::redo);
    redoEntry->setEnabled(steps->redoCount() > 0);
    if (withList) {
        QWidget *anchor = menu->parentWidget();
        // The menu's parent is taken now, to place the list when the entry is chosen; a null one
        // makes showHistory() use the main window.
        menu->addAction(historyText(), this, [this, anchor] { showHistory(anchor); });
    }
}

bool HistoryController::mayWrite() const
{
    EditHistory *steps = history();
    // A dialog of its own (store, import, a question) has the keys while it runs.
    if (!steps || QApplication::activeModalWidget())
        return false;
    // An empty reason means writing is allowed. Otherwise the message box runs here, so the caller
    // waits until the user has closed it.
    const QString reason = steps->blockedReason();
    if (reason.isEmpty())
        return true;
    MyMessageBox box(m_window, QMessageBox::Information, reason, QMessageBox::Ok);
    box.run();
    return false;
}

void HistoryController::announce(const QString &text) const
{
    ReaderAnnouncement::say(m_window, text);
}

void HistoryController::undo()
{
    EditHistory *steps = history();
    if (!steps || !mayWrite())
        return;
    steps->closeOpenStep();
    // Read before undoing: afterwards index 0 names the next older step, and the announcement
    // would be wrong.
    const QString label = steps->undoLabel(0);
    if (steps->undo())
        announce(tr("Undone: %1").arg(label));
}

void HistoryController::redo()
{
    EditHistory *steps = history();
    if (!steps || !mayWrite())
        return;
    // As in undo(), the label has to be taken before the step moves to the other list.
    const QString label = steps->redoLabel(0);
    if (steps->redo())
        announce(tr("Redone: %1").arg(label));
}

void HistoryController::showHistory(QWidget *anchor)
{
    EditHistory *steps = history();
    if (!steps)
        return;
    steps->closeOpenStep();
    HistoryMenu menu(anchor ? anchor : m_window, steps);
    const HistoryMenu::Choice choice = menu.choose();
    // Asked only after a choice, so the list can be looked at while writing is blocked. Closing
    // the menu without choosing leaves None and raises no message.
    if (choice.kind == HistoryMenu::Choice::None || !mayWrite())
        return;
    if (choice.kind == HistoryMenu::Choice::Undo)
        steps->undoTo(choice.index);
    else
        steps->redoTo(choice.index);
}

bool HistoryController::eventFilter(QObject *watched, QEvent *event)
{
    EditHistory *steps = history();
    if (steps
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        // One press reaches several receivers (the window, then each widget it is offered
        // to): it begins one gesture.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A repeated timestamp during a running gesture is the same press offered to another
        // receiver. When no gesture is active, even an equal timestamp begins a new one.
        if (mouse->timestamp() != m_lastPress || !steps->gestureActive()) {
            m_lastPress = mouse->timestamp();
            steps->beginGesture();
        }
    } else if (steps && event->type() == QEvent::MouseButtonRelease) {
        // On release, buttons() holds those still down. With left and right pressed, letting go of
        // left keeps the gesture open until right is up as well.
        if (static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            steps->endGesture();
    }
    // The filter only watches: the event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

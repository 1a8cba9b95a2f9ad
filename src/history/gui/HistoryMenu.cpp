/*
 * Lists the steps as menu entries, each carrying the kind and index its caller hands to undoTo()
 * or redoTo(). Choosing an entry only records that pair; the history is const here and is changed
 * by the caller after choose() returns.
 */
#include "history/HistoryMenu.h"

#include "app/SharedFonts.h"
#include "controls/CMenuStyle.h"
#include "history/EditHistory.h"

HistoryMenu::HistoryMenu(QWidget *parent, const EditHistory *history) : QMenu(parent)
{
    setObjectName(QStringLiteral("HistoryMenu"));
    auto *style = new CMenuStyle;
    // setStyle() does not take ownership, so the menu is made the style's parent to have it
    // deleted along.
    style->setParent(this);
    setStyle(style);
    setFont(SharedFonts::expanded8());
    setAccessibleName(tr("History"));
    const auto add = [this](const QString &text, Choice choice) {
        QAction *action = addAction(text);
        connect(action, &QAction::triggered, this, [this, choice] { m_choice = choice; });
        return action;
    };
    if (!history || history->undoCount() + history->redoCount() == 0) {
        addAction(emptyText())->setEnabled(false);
        return;
    }
    // Furthest first: redoing entry i redoes every step up to it.
    for (int i = history->redoCount() - 1; i >= 0; --i) {
        QAction *action = add(history->redoLabel(i), {Choice::Redo, i});
        QFont dimmed = font();
        dimmed.setItalic(true);
        action->setFont(dimmed);
    }
    if (history->redoCount() > 0)
        addSeparator();
    // With three steps, entry 2 carries index 1 and so undoes steps 0 and 1, while "Start" carries
    // 2 and undoes all three.
    for (int i = 0; i < history->undoCount(); ++i) {
        // Going back to entry i undoes the steps after it.
        QAction *action = add(history->undoLabel(i), {Choice::Undo, i - 1});
        // Entry 0 is where the mixer stands. Its index would be -1, so it is disabled and can't be
        // chosen.
        if (i == 0) {
            action->setCheckable(true);
            action->setChecked(true);
            action->setEnabled(false);
        }
    }
    QAction *start = add(startText(), {Choice::Undo, history->undoCount() - 1});
    start->setEnabled(history->undoCount() > 0);
}

HistoryMenu::Choice HistoryMenu::choose()
{
    QWidget *anchor = parentWidget();
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    // exec() returns once the menu has closed; a dismissed menu leaves the choice at None.
    exec(at);
    return m_choice;
}

QString HistoryMenu::startText()
{
    return tr("Start");
}

QString HistoryMenu::emptyText()
{
    return tr("Nothing to undo");
}

#pragma once

#include <QMenu>

class EditHistory;

// The history as a list in the panel's menu look, most recent first: the steps that can be
// redone above (dimmed), the step the mixer stands at now (checked), the steps before it, and
// "Start" (before the first step kept). Choosing an entry brings the mixer to the state right
// after that step.
class HistoryMenu : public QMenu
{
    Q_OBJECT
public:
    struct Choice {
        enum Kind { None, Undo, Redo } kind = None;
        int index = 0; // for undoTo() / redoTo()
    };

    HistoryMenu(QWidget *parent, const EditHistory *history);
    // Runs the list below its parent and answers what to undo or redo.
    Choice choose();
    static QString startText();
    static QString emptyText();

private:
    Choice m_choice;
};

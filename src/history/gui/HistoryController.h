#pragma once

#include <QObject>
#include <QString>

class EditHistory;
class QMenu;
class QWidget;
class SetupData;

// The editor's side of the undo history: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo in every
// window of the editor (a line editor keeps the keys for its own text); the Undo, Redo and
// "History..." entries of the tool area's menu and the right-click menus; and the gestures:
// every write from a mouse press to its release is one step. While the editor is locked or
// the device is held by another program, undo writes nothing and says why.
class HistoryController : public QObject
{
    Q_OBJECT
public:
    // A child of `window` (the area manager), found by of(). `setup` outlives it.
    HistoryController(QWidget *window, SetupData *setup);
    ~HistoryController() override;

    // The controller of the editor window that `widget` belongs to (an effect window belongs
    // to the editor too), or null.
    static HistoryController *of(const QWidget *widget);
    EditHistory *history() const;

    // Appends "Undo <label>", "Redo <label>" and, when `withList`, "History..." to a menu.
    void addEntries(QMenu *menu, bool withList);
    static QString undoText(const QString &label);
    static QString redoText(const QString &label);
    static QString historyText();

public slots:
    void undo();
    void redo();
    // The list of steps, most recent first, under the tool area's menu key.
    void showHistory(QWidget *anchor = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // False while a modal dialog runs, and, after telling the user why, while nothing may be
    // written.
    bool mayWrite() const;
    void announce(const QString &text) const;

    QWidget *m_window;
    SetupData *m_setup;
    quint64 m_lastPress = 0; // the timestamp of the press that began the gesture
};

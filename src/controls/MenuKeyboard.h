#pragma once

#include <QObject>

class QMenu;

// What a popup menu of the editor needs to work from the keyboard with a
// screen reader listening.
//
// The Alt key never closes it. Qt's accessibility bridge holds back every key
// until the reader has seen it, while a shortcut fires at once: a menu opened
// by Alt+F got the Alt press of that very shortcut after it had opened, and
// Fusion's menu-bar habit closed it on Alt before the reader heard of it or a
// key reached it. Escape closes it.
//
// Opened from the keyboard, it shows with its first entry highlighted, as a
// menu opened by a key does elsewhere on the desktop: the highlight is what a
// reader speaks ("Open"), where a menu with nothing highlighted is silent.
class MenuKeyboard : public QObject
{
    Q_OBJECT

public:
    // Prepares `menu` (the helper is its child) before it is shown.
    static void prepare(QMenu *menu, bool openedByKeyboard);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MenuKeyboard(QMenu *menu, bool openedByKeyboard);

    QMenu *m_menu;
    bool m_highlightFirst;
};

/*
 * Filters a menu's events: Alt and AltGr are swallowed, and a menu opened by key gets its first
 * usable action activated once it shows. The filter must be installed before that show event, or
 * no highlight is set.
 */
#include "controls/MenuKeyboard.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

MenuKeyboard::MenuKeyboard(QMenu *menu, bool openedByKeyboard)
    : QObject(menu), m_menu(menu), m_highlightFirst(openedByKeyboard)
{}

void MenuKeyboard::prepare(QMenu *menu, bool openedByKeyboard)
{
    menu->installEventFilter(new MenuKeyboard(menu, openedByKeyboard));
}

bool MenuKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_AltGr)
            return true;
        break;
    }
    case QEvent::Show:
        // The menu is the timer's context object, so destroying it first cancels the call.
        if (m_highlightFirst) {
            // After the menu's own show handling, which clears the highlight.
            QTimer::singleShot(0, m_menu, [menu = m_menu] {
                for (QAction *action : menu->actions()) {
                    // With no action passing this test, nothing is highlighted.
                    if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
                        menu->setActiveAction(action);
                        break;
                    }
                }
            });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

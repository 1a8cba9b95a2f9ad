#pragma once

#include <QMenu>

class ToolArea;

// The help key's menu, drawn like the file menu: the manual inside the editor
// at the chapter of what the user is looking at (as F1 opens it), at the
// keyboard chapter or at troubleshooting, and the PDF manual that a click on
// the help key opens. A right click or the menu key on the help key opens it,
// and Alt+H anywhere in the main window.
class HelpMenu : public QMenu
{
    Q_OBJECT

public:
    // The menu as it is now: the chapter of the active window is taken when
    // the menu is made, before it takes the focus.
    HelpMenu(ToolArea *toolArea, QWidget *parent);

    // Gives the tool area's help key the menu, and the window Alt+H.
    static void attach(ToolArea *toolArea);
    // Opens a menu under the help key; from the keyboard with its first entry
    // highlighted.
    static void open(ToolArea *toolArea, bool byKeyboard);
};

#pragma once

#include <QString>

class QObject;

// What the scene files ask of the user: the file dialogs and the message
// boxes. The scene memory works without widgets and talks to the user only
// through this; the program installs SceneFileDialogs, tests a scripted
// stand-in. `parent` is the widget the call came from (may be null); texts
// arrive translated.
class SceneFileUi
{
public:
    virtual ~SceneFileUi() = default;

    // The chosen path, or an empty text when the user cancelled. The dialog's
    // own overwrite confirmation is off; the caller asks itself.
    virtual QString saveFileName(QObject *parent, const QString &caption, const QString &startPath,
                                 const QString &filter) = 0;
    virtual QString openFileName(QObject *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    // A question with Yes and No, Yes the default; true only for Yes.
    virtual bool askYesNo(QObject *parent, const QString &text) = 0;
    // A warning with the single button OK.
    virtual void warning(QObject *parent, const QString &text) = 0;
    // Brings the window that holds `parent` to the front.
    virtual void activateWindow(QObject *parent) = 0;
};

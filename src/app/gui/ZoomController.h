#pragma once

#include "app/ZoomHandOver.h"

#include <QObject>
#include <QPointer>

class AreaManager;
class QWidget;
class SetupData;

// The zoom while the editor runs: Ctrl+plus, Ctrl+minus and Ctrl+0 in every
// window of the editor, and the setup view's zoom list, choose a step. The
// toolkit takes a new scale only before the first window, so a change the
// screen has room for restarts the window in place: the chosen step is
// stored, what is shown (view, effect editors) is handed over, the window
// closes as usual and the program runs again at the new zoom; the device
// link comes back by itself, the hand-over brings back the rest. A step that
// does not fit the screen is stepped down, and the user is told so once.
class ZoomController : public QObject
{
    Q_OBJECT

public:
    // `window` is the main window, `areas` its area manager, which receives
    // the device's status events (the effect editors come back once the
    // device has reported its firmware, as after any start).
    ZoomController(QWidget *window, AreaManager *areas);
    ~ZoomController() override;

    // The controller of the running window, or null.
    static ZoomController *instance();

    int applied() const;
    // Asks for a step; returns the step the window will show.
    int choose(int percent);
    void zoomIn();
    void zoomOut();
    // Back to the step nearest the screen's own scale.
    void zoomToDefault();

    // What the window shows now, as a restart hands it over.
    ZoomHandOver currentHandOver() const;

signals:
    // The window is about to close for a restart at `percent`.
    void restarting(int percent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addShortcuts();
    // A window made larger by the zoom may reach past the screen's edge from
    // where it was: moves it back inside the available area.
    void keepOnScreen();
    void restoreView();
    void restoreEditors();
    void tellDoesNotFit(int chosen, int applied, const QString &key);
    int fittingNow(int chosen, QString *key) const;

    QPointer<QWidget> m_window;
    AreaManager *m_areas;
    SetupData *m_setupData;
    ZoomHandOver m_handOver;
    bool m_editorsPending = false;
};

#pragma once

#include <QWidget>

class QTimer;
class SetupData;

// The tool area's mark beside the scene number: a small dot while the device's mixer differs
// from the scene last recalled or stored (changed by the user, undone, or changed by another
// program). It looks again after each step of the history, each change of the scenes and
// once a second (the driver's local copy of the device: nothing is asked of the device).
class SceneChangedMark : public QWidget
{
    Q_OBJECT
public:
    // Sits at the right end of `beside` (a child of the same parent). `setup` outlives it.
    SceneChangedMark(QWidget *beside, SetupData *setup);

    bool isMarked() const { return m_marked; }
    static QString markText();

public slots:
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SetupData *m_setup;
    QTimer *m_timer;
    bool m_marked = false;
};

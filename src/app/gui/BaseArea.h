#pragma once

#include "app/WindowDrag.h"

#include <QPoint>
#include <QWidget>

class SetupData;

// Base of every area of the main window (tool, meter, mixer, scroll bar, DAW
// and master areas, setup and about views). The window has no system frame, so
// a left-button drag on the background of any area moves the whole window.
class BaseArea : public QWidget
{
    Q_OBJECT
public:
    BaseArea(QWidget *parent, SetupData *setupData);

    SetupData *setupData() const { return m_setupData; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SetupData *m_setupData = nullptr;
    WindowDrag m_drag;
};

#pragma once

#include "controls/ToggleButtonController.h"

// A latching image button that toggles on press (mute, solo). Every click
// toggles, double-clicks included. Draws two rows, off and on; a picture
// wider than the button holds the disabled look in its second column.
class SimpleToggleButtonController : public ToggleButtonController
{
    Q_OBJECT
public:
    SimpleToggleButtonController(QWidget *parent, const QPoint &topLeft, const QString &imagePath,
                                 bool hasDisabledRow = false);

    int currentRow() const override;

protected:
    void paintControl(QPainter *painter) override;
    // Reports before it writes, for the mouse and the accessibility action.
    void toggleByUser() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

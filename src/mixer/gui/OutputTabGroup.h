#pragma once

#include "controls/ButtonGroup.h"

// The group of the four mix tabs. Besides the group's own signals it reports
// the pointer entering and leaving a held tab and moving while a tab is held,
// each with the tab's index.
class OutputTabGroup : public ButtonGroup
{
    Q_OBJECT
public:
    explicit OutputTabGroup(QObject *parent = nullptr);

    void addButton(ToggleButtonController *button) override;

signals:
    void mouseEntered(int index);
    void mouseLeaved(int index);
    void mouseDrag(int index);

public slots:
    void slotMouseEntered();
    void slotMouseLeaved();
    void slotMouseDrag();
};

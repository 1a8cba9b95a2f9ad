#pragma once

#include "controls/CustomComboBoxController.h"

// The effect window's preset selector: its list opens in the dark look of the
// strips' lists, as tall as its rows (up to ten; a scroll bar for the rest),
// so that no empty frame shows under a short list.
class PresetSelector : public CustomComboBoxController
{
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 10;
    static constexpr int kListWidth = 185;
    static constexpr int kScrollBarWidth = 15;

    PresetSelector(QWidget *parent, const QRect &geometry);

protected:
    void openList() override;

private:
    void fitListToRows();
};

#pragma once

#include <QObject>

class ItemSelector;

// The setup view's zoom list: one item per zoom step ("100 %" .. "200 %"),
// the step the window shows selected; choosing one asks the running zoom
// controller for it. Without a controller (a view shown on its own, outside
// the editor's window) a choice is kept for the next start.
class ZoomSelector : public QObject
{
    Q_OBJECT

public:
    // Fills `list` and follows its choices; owned by the list.
    explicit ZoomSelector(ItemSelector *list);

    static QString itemText(int percent);

private:
    void chosen(int index);

    ItemSelector *m_list;
};

#pragma once

#include "controls/ItemSelector.h"

// The compact drop-down of the mixer strips (insert point, reverb type): the
// current text on a plain background, a list that opens on a press anywhere.
class PopupMenuBoxController2 : public ItemSelector
{
    Q_OBJECT
public:
    // autoWiden: widen the list to the widest item text.
    PopupMenuBoxController2(QWidget *parent, const QRect &geometry, int itemHeight, int itemSpacing,
                            bool autoWiden = false);

    // Whether the list opens when the menu has one entry only (default true).
    void setOpenWithOneItem(bool on) { m_openWithOneItem = on; }
    bool opensWithOneItem() const { return m_openWithOneItem; }

protected:
    bool canOpenList() const override;
    void paintControl(QPainter *painter) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_openWithOneItem = true;
};

#pragma once

#include "controls/ComboBoxController.h"
#include "controls/ComboBoxListFrame.h"

// A combo box whose list opens in a scrolling frame (the effect window's
// preset selector), as wide as the control unless a list size is set.
class CustomComboBoxController : public ComboBoxController
{
    Q_OBJECT
public:
    CustomComboBoxController(QWidget *parent, const QRect &geometry, const QPoint &arrowOffset,
                             const QString &arrowImagePath, int itemHeight, int itemSpacing,
                             bool fourRowArrow = false);
    ~CustomComboBoxController() override;

    // The frame's size, the list and scroll bar rectangles inside it, and the
    // six scroll pictures (up and down buttons, handle top, bottom, middle
    // and fill). alwaysShowBar: show the bar even when every row fits.
    void setListFrameGeometry(const QSize &listSize, const QRect &listRect,
                              const QRect &scrollBarRect, const QString &upButton,
                              const QString &downButton, const QString &handleTop,
                              const QString &handleBottom, const QString &handleMiddle,
                              const QString &handleFill, bool alwaysShowBar = false);

    ComboBoxListFrame *listFrame() const { return m_frame; }

protected:
    void openList() override;

private:
    QPointer<ComboBoxListFrame> m_frame;
    QSize m_frameSize;
    QRect m_frameListRect;
    QRect m_scrollBarRect;
    ComboBoxListFrame::Pictures m_pictures;
    bool m_alwaysShowBar = false;
};

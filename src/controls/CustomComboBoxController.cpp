/*
 * Opens the list of a combo box in a ComboBoxListFrame below the control. setListFrameGeometry
 * stores the sizes and pictures that openList reads when it builds a frame, so it belongs before
 * the first opening. m_frame is a QPointer and becomes null by itself once the frame is deleted.
 */
#include "controls/CustomComboBoxController.h"

#include "controls/MenuBox.h"
#include "controls/SkinPixmaps.h"

CustomComboBoxController::CustomComboBoxController(QWidget *parent, const QRect &geometry,
                                                   const QPoint &arrowOffset,
                                                   const QString &arrowImagePath, int itemHeight,
                                                   int itemSpacing, bool fourRowArrow)
    : ComboBoxController(parent, geometry, arrowOffset, arrowImagePath, itemHeight, itemSpacing,
                         fourRowArrow)
{
    setObjectName(QStringLiteral("CustomComboBoxController"));
}

CustomComboBoxController::~CustomComboBoxController()
{
    // The open frame holds the list; it goes first, without calling back.
    if (m_frame) {
        m_frame->list()->disconnect(this);
        // Deleted in the destructor body, while m_items, which the frame was built with, still
        // exists.
        delete m_frame;
    }
}

void CustomComboBoxController::setListFrameGeometry(
    const QSize &listSize, const QRect &listRect, const QRect &scrollBarRect,
    const QString &upButton, const QString &downButton, const QString &handleTop,
    const QString &handleBottom, const QString &handleMiddle, const QString &handleFill,
    bool alwaysShowBar)
{
    m_frameSize = listSize;
    m_frameListRect = listRect;
    m_scrollBarRect = scrollBarRect;
    m_pictures.upButton = SkinPixmaps::pixmap(upButton);
    m_pictures.downButton = SkinPixmaps::pixmap(downButton);
    m_pictures.handleTop = SkinPixmaps::pixmap(handleTop);
    m_pictures.handleBottom = SkinPixmaps::pixmap(handleBottom);
    m_pictures.handleMiddle = SkinPixmaps::pixmap(handleMiddle);
    m_pictures.handleFill = SkinPixmaps::pixmap(handleFill);
    m_alwaysShowBar = alwaysShowBar;
    // Without a valid list rectangle the width is the control's at the time of this call. It has
    // to be set before relayout, which works on the same m_items.
    m_items.layout.setListWidth(listRect.isValid() ? listRect.width() : width());
    m_items.relayout();
}

void CustomComboBoxController::openList()
{
    if (!canOpenList())
        return;
    QSize size = m_frameSize;
    // A default QSize is -1 by -1 and so invalid, but 0 by 0 counts as valid and is used as it
    // stands.
    if (!size.isValid())
        size = QSize(width(), m_items.layout.listHeight(count()));
    const QRect listRect = m_frameListRect.isValid() ? m_frameListRect : QRect(QPoint(0, 0), size);
    auto *frame = new ComboBoxListFrame(this, m_items, currentIndex(), m_colours, listRect,
                                        m_scrollBarRect, m_pictures, m_alwaysShowBar);
    // bottomLeft lies on the control's last pixel row: for a height of 20 it is y = 19, before
    // m_listOffset is added.
    const QPoint topLeft = mapToGlobal(rect().bottomLeft() + m_listOffset);
    frame->setGeometry(QRect(topLeft, size));
    keepOnScreen(frame);
    m_frame = frame;
    adoptList(frame->list());
    frame->show();
    // Showing a window can change its geometry, so the position is checked once more.
    keepOnScreen(frame);
    frame->list()->setFocus(Qt::PopupFocusReason);
}

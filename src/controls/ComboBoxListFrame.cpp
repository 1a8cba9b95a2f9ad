/*
 * Builds a popup whose item list sits inside a scroll area and is moved in whole rows. The
 * constructor copies the items and colours into the list, optionally adds the skinned bar, and
 * connects both to the slots. The bar, the wheel and the highlight all change position through
 * setTopRow, which keeps m_topRow, the area's hidden scroll bar and the skinned bar in step.
 * Choosing an item closes the frame, which also deletes it.
 */
#include "controls/ComboBoxListFrame.h"

#include "controls/CScrollBar.h"
#include "controls/ItemList.h"
#include "controls/MenuBox.h"
#include "controls/MenuColours.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

// The visible row count adds one pixel to the height, so a list one pixel short of a whole number
// of rows still counts the last one: 99 pixels at a pitch of 20 give 5 rows. The inner std::max
// prevents division by zero for a pitch of 0, and the outer one keeps at least one row.
ComboBoxListFrame::ComboBoxListFrame(QWidget *control, const ItemList &items, int currentIndex,
                                     const MenuColours &colours, const QRect &listRect,
                                     const QRect &scrollBarRect, const Pictures &pictures,
                                     bool alwaysShowBar)
    : QFrame(control, Qt::Popup | Qt::FramelessWindowHint),
      m_area(new QScrollArea(this)),
      m_list(new MenuBox(nullptr, MenuBox::Kind::Embedded)),
      m_pitch(items.layout.pitch()),
      m_visibleRows(std::max(1, (listRect.height() + 1) / std::max(1, items.layout.pitch())))
{
    setObjectName(QStringLiteral("ComboBoxListFrame"));
    // After close() the frame and its children are gone, so a pointer to it must not be kept
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::NoFrame);
    QPalette framePalette = palette();
    if (colours.listBackground.isValid())
        framePalette.setColor(QPalette::Window, colours.listBackground);
    setPalette(framePalette);
    setAutoFillBackground(true);
    setFont(control->font());

    m_list->setFont(control->font());
    m_list->setItemBackgroundColour(colours.itemBackground);
    m_list->setHighlightedBackgroundColour(colours.highlightedBackground);
    m_list->setHighlightedTextColour(colours.highlightedText);
    m_list->setItemTextColour(colours.itemText);
    m_list->setPressedHighlightTextColour(colours.pressedHighlightText);
    m_list->setFirstItemNumber(items.firstItemNumber);
    const int widening = items.widening();
    // Each item is taken by value, so the widening changes only the copy given to the list and not
    // the caller's items.
    for (ListItem item : items.items()) {
        item.itemRect.setRight(item.itemRect.right() + widening);
        item.textRect.setRight(item.textRect.right() + widening);
        m_list->addItem(item);
    }
    m_list->setCurrentIndex(currentIndex);
    // The list is as tall as all its rows, which gives the area something to scroll; a short list
    // is stretched to fill the area.
    m_list->resize(listRect.width(),
                   std::max(listRect.height(), items.layout.listHeight(items.count())));

    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This only hides the area's own bar. setTopRow still uses its value to move the list.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setGeometry(listRect);
    // The area takes ownership of the list, which was created without a parent.
    m_area->setWidget(m_list);
    m_area->viewport()->setAutoFillBackground(false);

    // Without button pictures there is no bar even when rows are hidden, and m_scrollBar stays
    // null.
    const bool scrolls = items.count() > m_visibleRows;
    if (pictures.isSet() && (scrolls || alwaysShowBar)) {
        m_scrollBar = new CScrollBar(this);
        m_scrollBar->setPixmaps(pictures.upButton, pictures.downButton, pictures.handleTop,
                                pictures.handleBottom, pictures.handleMiddle, pictures.handleFill);
        m_scrollBar->setGeometry(scrollBarRect);
        // The bar counts rows, not pixels. With 12 items and 5 visible rows it runs from 0 to 7.
        m_scrollBar->setRange(0, maximumTopRow());
        m_scrollBar->setSingleStep(1);
        m_scrollBar->setPageStep(m_visibleRows);
        connect(m_scrollBar, &QScrollBar::valueChanged, this, &ComboBoxListFrame::slotScrollOffset);
    }

    connect(m_list, &MenuBox::selected, this, &ComboBoxListFrame::slotItemSelected);
    connect(m_list, &MenuBox::highlighted, this, &ComboBoxListFrame::slotHighlighted);
    connect(m_list, &MenuBox::mouseWheelScrollUp, this, &ComboBoxListFrame::slotMouseWheelScrollUp);
    connect(m_list, &MenuBox::mouseWheelScrollDown, this,
            &ComboBoxListFrame::slotMouseWheelScrollDown);
    connect(m_list, &MenuBox::escapePressed, this, &QWidget::close);

    // Runs last, since scrolling to the current row needs the filled list and, if there is one,
    // the bar. A negative index leaves the list at its first row.
    if (currentIndex >= 0)
        slotHighlighted(currentIndex);
}

int ComboBoxListFrame::maximumTopRow() const
{
    return std::max(0, m_list->count() - m_visibleRows);
}

// Accepts any row and clamps it, so callers can step past either end: -1 from the top row stays at
// 0.
void ComboBoxListFrame::setTopRow(int row)
{
    m_topRow = std::clamp(row, 0, maximumTopRow());
    m_area->verticalScrollBar()->setValue(m_topRow * m_pitch);
    if (m_scrollBar && m_scrollBar->value() != m_topRow) {
        // Blocking stops the bar from reporting this change back through slotScrollOffset into a
        // nested setTopRow.
        const bool wasBlocked = m_scrollBar->blockSignals(true);
        m_scrollBar->setValue(m_topRow);
        m_scrollBar->blockSignals(wasBlocked);
    }
}

void ComboBoxListFrame::slotScrollOffset(int offset)
{
    setTopRow(offset);
}

void ComboBoxListFrame::slotItemSelected(int)
{
    close();
}

void ComboBoxListFrame::slotMouseWheelScrollUp()
{
    setTopRow(m_topRow + 1);
}

void ComboBoxListFrame::slotMouseWheelScrollDown()
{
    setTopRow(m_topRow - 1);
}

// Scrolls just far enough to show the row. With 5 visible rows from row 0, index 7 moves the top
// row to 3, so rows 3 to 7 show; an index already in view changes nothing.
void ComboBoxListFrame::slotHighlighted(int index)
{
    if (index < m_topRow)
        setTopRow(index);
    else if (index >= m_topRow + m_visibleRows)
        setTopRow(index - m_visibleRows + 1);
}

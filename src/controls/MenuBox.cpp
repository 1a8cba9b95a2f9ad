/*
 * Draws a list of items, moves a highlight with the pointer and the keys, and reports the chosen
 * item, either as a popup that then closes or embedded in a window. Presses and double-clicks pass
 * through the event filter to pressAt and doubleClickAt, which a subclass can override. Pointer
 * and key moves meet in highlightItem; a release and Return meet in chooseCurrent, which emits the
 * signals and closes a popup. m_hovering decides whether a release chooses, while m_pressed only
 * affects the colour of the highlighted text.
 */
#include "controls/MenuBox.h"

#include "controls/ControlAccessibility.h"
#include "controls/SkinPixmaps.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Page Up and Page Down move by this many items, whatever the list's height.
constexpr int kPageItems = 5;

} // namespace

MenuBox::MenuBox(QWidget *parent, Kind kind)
    : QWidget(parent, kind == Kind::Popup ? Qt::Popup | Qt::FramelessWindowHint : Qt::Widget),
      m_kind(kind)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("MenuBox"));
    if (kind == Kind::Popup)
        setAttribute(Qt::WA_DeleteOnClose);
    // Lets the highlight follow the pointer without a held button.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    installEventFilter(this);
}

MenuBox::~MenuBox()
{
    // A derived class's part is already destroyed here, so receivers must not use the object as
    // anything more than a MenuBox.
    emit destroyMenuBox();
}

void MenuBox::addItem(const ListItem &item)
{
    m_items.append(item);
    update();
}

QString MenuBox::itemText(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return m_items.at(index).text;
}

void MenuBox::setItemText(int index, const QString &text)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].text = text;
    update();
}

int MenuBox::itemAt(QPoint point) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_items.at(i).itemRect.contains(point))
            return i;
    }
    return -1;
}

void MenuBox::setCurrentIndex(int index)
{
    // -1 is allowed and clears the highlight. Unlike highlightItem, this emits nothing and tells
    // screen readers nothing.
    if (index < -1 || index >= count())
        return;
    m_currentIndex = index;
    update();
}

QString MenuBox::accessibleText() const
{
    return itemText(m_currentIndex);
}

QString MenuBox::accessibleItemName(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    const ListItem &shown = m_items.at(index);
    if (shown.numberRect.isEmpty())
        return shown.text;
    // With first number 1, index 2 and the text "Hall" the name is "3 Hall", the same number that
    // drawItem paints.
    return QStringLiteral("%1 %2").arg(m_firstItemNumber + index).arg(shown.text);
}

QRect MenuBox::accessibleItemRect(int index) const
{
    return index >= 0 && index < count() ? m_items.at(index).itemRect : QRect();
}

void MenuBox::closeList()
{
    if (isPopup())
        close();
}

bool MenuBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress) {
        pressAt(static_cast<QMouseEvent *>(event));
        return true;
    }
    if (watched == this && event->type() == QEvent::MouseButtonDblClick) {
        doubleClickAt(static_cast<QMouseEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MenuBox::pressAt(QMouseEvent *event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    // A popup also receives presses outside itself; these close it, while an embedded list stays
    // open.
    if (!rect().contains(point)) {
        closeList();
        return;
    }
    m_hovering = false;
    const int index = itemAt(point);
    if (index >= 0) {
        highlightItem(index);
        m_hovering = true;
        // Set after highlightItem, which clears it when the highlight moves.
        m_pressed = true;
        update();
    }
}

void MenuBox::doubleClickAt(QMouseEvent *event)
{
    // Qt sends a double-click in place of the second press, so without this a quick second click
    // would be lost.
    pressAt(event);
}

void MenuBox::mouseMoveEvent(QMouseEvent *event)
{
    const int index = itemAt(event->position().toPoint());
    if (index >= 0) {
        m_hovering = true;
        highlightItem(index);
    }
    event->accept();
}

void MenuBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const int index = itemAt(event->position().toPoint());
    // A release chooses only after a press or a move over an item has set m_hovering; leaving the
    // list clears it.
    if (index >= 0 && m_hovering) {
        m_hovering = false;
        chooseCurrent();
    }
}

void MenuBox::leaveEvent(QEvent *event)
{
    m_hovering = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void MenuBox::highlightItem(int index)
{
    if (index < 0 || index >= count() || index == m_currentIndex)
        return;
    // The pressed colour belongs to the item that was pressed, not to the next one highlighted.
    m_pressed = false;
    m_currentIndex = index;
    emit highlighted(index);
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    update();
    // Readers follow the highlight as the focus within the list.
    ControlAccessibility::notifyItemFocused(this, index);
}

void MenuBox::previousItem(int step)
{
    if (m_currentIndex < 0)
        return;
    highlightItem(std::max(0, m_currentIndex - step));
}

void MenuBox::nextItem(int step)
{
    if (count() == 0)
        return;
    if (m_currentIndex < 0) {
        // Counts as if from index -1: a step of 1 lands on item 0, a step of 5 on item 4, or on
        // the last item of a shorter list.
        highlightItem(std::min(count() - 1, step - 1));
        return;
    }
    highlightItem(std::min(count() - 1, m_currentIndex + step));
}

void MenuBox::chooseCurrent()
{
    // With nothing highlighted there is nothing to choose; the list just closes.
    if (m_currentIndex >= 0 && m_currentIndex < count()) {
        // Copied so that both signals carry the same index even if a slot of the first moves the
        // highlight.
        const int index = m_currentIndex;
        emit activated(index);
        emit selected(index);
    }
    closeList();
}

void MenuBox::chooseOnReturn()
{
    chooseCurrent();
}

void MenuBox::escape()
{
    emit escapePressed();
    closeList();
}

void MenuBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        previousItem();
        break;
    case Qt::Key_Down:
        nextItem();
        break;
    case Qt::Key_PageUp:
        previousItem(kPageItems);
        break;
    case Qt::Key_PageDown:
        nextItem(kPageItems);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseOnReturn();
        break;
    case Qt::Key_Escape:
        escape();
        break;
    default:
        // Other keys are left to the base class and must skip the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MenuBox::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Touchpads send parts of a notch: they add up to whole notches, one
    // signal each, so the list moves the way the fingers do (a part of a
    // notch on its own moves nothing).
    const int notches = m_wheel.add(event->angleDelta().y());
    // -3 notches emit mouseWheelScrollUp three times and 0 emits nothing; the highlight is not
    // moved here.
    for (int i = 0; i < std::abs(notches); ++i) {
        if (notches < 0)
            emit mouseWheelScrollUp();
        else
            emit mouseWheelScrollDown();
    }
}

void MenuBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintItems(&painter);
}

void MenuBox::paintItems(QPainter *painter)
{
    for (int i = 0; i < count(); ++i)
        drawItem(painter, i);
}

void MenuBox::drawItem(QPainter *painter, int index)
{
    const ListItem &item = m_items.at(index);
    const bool highlighted = index == m_currentIndex;
    QFont font = this->font();
    font.setItalic(item.italic);
    painter->setFont(font);

    if (!m_itemImage.isNull()) {
        // The upper half is the normal look, the lower half the highlighted one: a picture 40 high
        // is read from y 0 or y 20.
        const int half = SkinPixmaps::size(m_itemImage).height() / 2;
        SkinPixmaps::drawPart(
            painter, item.itemRect.topLeft(), m_itemImage,
            QRect(0, highlighted ? half : 0, SkinPixmaps::size(m_itemImage).width(), half));
    } else {
        const QColor &fill = highlighted ? m_highlightedBackground : m_itemBackground;
        if (fill.isValid())
            painter->fillRect(item.itemRect, fill);
    }

    // An item's own colour wins over the list's. When highlighted, the order is the item's
    // highlighted colour, the pressed colour while m_pressed is set, then the list's highlighted
    // colour.
    QColor pen = item.textColour.isValid() ? item.textColour : m_itemText;
    if (highlighted) {
        if (item.highlightedTextColour.isValid())
            pen = item.highlightedTextColour;
        else if (m_pressed && m_pressedHighlightText.isValid())
            pen = m_pressedHighlightText;
        else
            pen = m_highlightedText;
    }
    painter->setPen(pen.isValid() ? pen : palette().color(QPalette::WindowText));
    // Measured after setFont, so an italic text is elided by its italic width.
    const QString shown =
        painter->fontMetrics().elidedText(item.text, Qt::ElideRight, item.textRect.width());
    painter->drawText(item.textRect, int(m_alignment), shown);
    if (!item.numberRect.isEmpty())
        painter->drawText(item.numberRect, Qt::AlignCenter,
                          QString::number(m_firstItemNumber + index));
}

/*
 * Turns MenuBox into an embedded list that selects on a press and can rename an item through a
 * line edit laid over its text. Presses and double-clicks arrive through MenuBox's event filter;
 * moves, releases and arrow keys keep MenuBox's handling. Item rectangles are computed once, in
 * addItem, so the layout must be set before the items are added. An edit runs from startEditing to
 * commitEditing, with m_editor set in between.
 */
#include "controls/ListBox.h"

#include "controls/ControlAccessibility.h"
#include "controls/CustomLineEdit.h"
#include "controls/InlineEditor.h"
#include "controls/SkinPixmaps.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

ListBox::ListBox(QWidget *parent, const QRect &geometry) : MenuBox(parent, Kind::Embedded)
{
    setObjectName(QStringLiteral("ListBox"));
    setFocusPolicy(Qt::StrongFocus);
    // The highlight is the selection here: it moves with a held button only.
    setMouseTracking(false);
    if (geometry.isValid())
        setGeometry(geometry);
    m_layout.setListWidth(width());
}

void ListBox::setItemPicture(const QString &path, const QPoint &firstItemPosition,
                             const QRect &numberRect, const QRect &textRect, int itemSpacing)
{
    const QPixmap picture = SkinPixmaps::pixmap(path);
    setItemImage(picture);
    m_layout.setItemPicture(
        QSize(SkinPixmaps::size(picture).width(), SkinPixmaps::size(picture).height() / 2),
        firstItemPosition, numberRect, textRect, itemSpacing);
}

void ListBox::setItemRows(int itemHeight, int itemSpacing)
{
    m_layout = ListItemLayout(itemHeight, itemSpacing);
    // The replaced layout starts with width 0, so the list's width has to be given again.
    m_layout.setListWidth(width());
}

void ListBox::addItem(const QString &text, bool italic, const QVariant &value)
{
    ListItem item;
    item.text = text;
    item.italic = italic;
    item.data = value;
    // Rows without a height of their own are sized from the font, so this comes before place.
    // count() is the new item's index only until the item is appended.
    m_layout.setFontHeight(fontMetrics().height());
    m_layout.place(&item, count());
    MenuBox::addItem(item);
}

void ListBox::setItemColours(int index, const QColor &text, const QColor &highlightedText)
{
    if (index < 0 || index >= count())
        return;
    m_items[index].textColour = text;
    m_items[index].highlightedTextColour = highlightedText;
    update();
}

void ListBox::pressAt(QMouseEvent *event)
{
    event->accept();
    const int index = itemAt(event->position().toPoint());
    // Keeps a plain release from choosing again in MenuBox. A drag onto an item sets the flag, and
    // the release then chooses that item.
    m_hovering = false;
    if (index >= 0 && index != m_currentIndex)
        selectItem(index);
}

void ListBox::selectItem(int index)
{
    // The highlight moves first, so slots of selected already find the new current index.
    highlightItem(index);
    emit selected(index);
}

void ListBox::doubleClickAt(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_editor)
        return;
    const int index = itemAt(event->position().toPoint());
    if (index >= 0)
        startEditing(index);
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    MenuBox::focusInEvent(event);
    // Readers hear the list, then the item the highlight is on, as they do
    // when it moves: after the list's own focus event has gone out. A click
    // moves the highlight itself, which is read.
    if (event->reason() == Qt::MouseFocusReason)
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_currentIndex >= 0)
            ControlAccessibility::notifyItemFocused(this, m_currentIndex);
    });
}

// Return and Enter choose nothing here, yet MenuBox::keyPressEvent still accepts them, so they do
// not go on to the parent widget.
void ListBox::chooseOnReturn() {}

void ListBox::escape() {}

void ListBox::startEditing(int index)
{
    if (!m_editable || !isEnabled() || m_editor || index < 0 || index >= count())
        return;
    m_editedIndex = index;
    InlineEditor::Look look;
    look.maxLength = m_editorMaxLength;
    look.font = font();
    look.text = m_items.at(index).textColour;
    m_editor = InlineEditor::create(this, m_items.at(index).textRect, m_items.at(index).text, look);
    connect(m_editor, &QLineEdit::editingFinished, this, &ListBox::slotEditingFinished);
}

void ListBox::slotEditingFinished()
{
    commitEditing();
}

void ListBox::commitEditing()
{
    if (!m_editor)
        return;
    NS_KXUtilities::CustomLineEdit *editor = m_editor;
    // Cleared before hide(), because hiding can take the focus and emit editingFinished again; the
    // nested call then returns at the null check.
    m_editor = nullptr;
    const QString text = editor->text();
    editor->hide();
    // Deferred, since this normally runs inside a signal of the editor itself.
    editor->deleteLater();
    const int index = m_editedIndex;
    m_editedIndex = -1;
    if (index >= 0 && index < count()) {
        setItemText(index, text);
        emit itemTextEdited(index, text);
    }
    update();
    // The reason is not a click, so focusInEvent has the current item announced again.
    setFocus(Qt::OtherFocusReason);
}

NS_KXUtilities::CustomLineEdit *ListBox::editor() const
{
    return m_editor;
}

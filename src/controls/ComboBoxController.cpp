/*
 * Paints a closed selector and turns mouse presses into either opening the popup or editing the
 * current item's text in place. The two constructors differ only in how they set up the row layout
 * of the list; both then share initialise for the arrow and text areas. Painting picks source rows
 * from the pictures by enabled and pressed state. Editing runs from startEditing to
 * slotEditingFinished, and a non-null m_editor marks that it is in progress.
 */
#include "controls/ComboBoxController.h"

#include "controls/CustomLineEdit.h"
#include "controls/InlineEditor.h"
#include "controls/SkinPixmaps.h"

#include <QMouseEvent>
#include <QPainter>

ComboBoxController::ComboBoxController(QWidget *parent, const QRect &geometry,
                                       const QPoint &arrowOffset, const QString &arrowImagePath,
                                       int itemHeight, int itemSpacing, bool fourRowArrow)
    : ItemSelector(parent)
{
    // The geometry must be set before initialise runs, because the text area is computed from
    // width() and height().
    setGeometry(geometry);
    m_items.layout = ListItemLayout(itemHeight, itemSpacing);
    m_items.layout.setListWidth(geometry.width());
    initialise(arrowOffset, arrowImagePath, fourRowArrow);
}

ComboBoxController::ComboBoxController(QWidget *parent, const QRect &geometry,
                                       const QPoint &arrowOffset, const QString &arrowImagePath,
                                       const QSize &listSize, const QPoint &firstItemPosition,
                                       const QString &itemImagePath, const QRect &numberRect,
                                       const QRect &textRect, int itemSpacing, bool fourRowArrow)
    : ItemSelector(parent)
{
    setGeometry(geometry);
    m_itemImage = SkinPixmaps::pixmap(itemImagePath);
    m_listSize = listSize;
    // The item picture stacks two rows, so one item is half its height: a 100 by 40 picture gives
    // items of 100 by 20.
    m_items.layout.setItemPicture(
        QSize(SkinPixmaps::size(m_itemImage).width(), SkinPixmaps::size(m_itemImage).height() / 2),
        firstItemPosition, numberRect, textRect, itemSpacing);
    m_items.layout.setListWidth(listSize.width());
    initialise(arrowOffset, arrowImagePath, fourRowArrow);
}

void ComboBoxController::initialise(const QPoint &arrowOffset, const QString &arrowImagePath,
                                    bool fourRowArrow)
{
    setObjectName(QStringLiteral("ComboBoxController"));
    m_arrow = SkinPixmaps::pixmap(arrowImagePath);
    // Needed before m_arrowRect below and in arrowSourceY, which both divide the picture height by
    // it.
    m_arrowRows = fourRowArrow ? 4 : 3;
    m_arrowRect = QRect(arrowOffset,
                        QSize(SkinPixmaps::size(m_arrow).width(),
                              SkinPixmaps::size(m_arrow).height() / m_arrowRows));
    // Both corners are inclusive. A control of 100 by 20 with a 16-pixel-wide arrow gets columns 3
    // to 80 and rows 1 to 18.
    m_textRect =
        QRect(QPoint(3, 1), QPoint(width() - SkinPixmaps::size(m_arrow).width() - 4, height() - 2));
}

void ComboBoxController::setBackgroundImage(const QString &path)
{
    m_background = SkinPixmaps::pixmap(path);
    update();
}

// With four rows in a picture 80 high, the result is 0 for normal, 40 for pressed and 60 for
// disabled; the second row is not used. Disabled wins over pressed.
int ComboBoxController::arrowSourceY() const
{
    const int rowHeight = SkinPixmaps::size(m_arrow).height() / m_arrowRows;
    if (!isEnabled())
        return 3 * rowHeight;
    return m_pressed ? 2 * rowHeight : 0;
}

void ComboBoxController::paintControl(QPainter *painter)
{
    if (!m_background.isNull()) {
        // A picture taller than the control holds the disabled look on top and the enabled look
        // below it. For a control 20 high and a picture 40 high, enabled reads from row 20 and
        // disabled from row 0. A picture no taller than the control is read from row 0 in both
        // states.
        const int sourceY =
            (SkinPixmaps::size(m_background).height() > height() && isEnabled()) ? height() : 0;
        SkinPixmaps::drawPart(painter, QPoint(0, 0), m_background,
                              QRect(0, sourceY, SkinPixmaps::size(m_background).width(), height()));
    } else {
        const QColor &fill = isEnabled() ? m_colours.background : m_colours.disabledBackground;
        // An invalid colour means no fill, so whatever is behind the control stays visible.
        if (fill.isValid())
            painter->fillRect(rect(), fill);
    }

    // A three-row arrow has no disabled row: the disabled source lies below
    // the picture and nothing is drawn.
    const int sourceY = arrowSourceY();
    if (!m_arrow.isNull() && m_arrowRect.height() > 0
        && sourceY + m_arrowRect.height() <= SkinPixmaps::size(m_arrow).height())
        SkinPixmaps::drawPart(painter, m_arrowRect.topLeft(), m_arrow,
                              QRect(0, sourceY, m_arrowRect.width(), m_arrowRect.height()));

    drawCurrentText(painter, m_textRect);
}

void ComboBoxController::mousePressEvent(QMouseEvent *event)
{
    // Accepted before the checks, so that presses with other buttons do not travel on to the
    // parent widget either.
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint point = event->position().toPoint();
    // An editable control opens its list only from the arrow. A press on the text starts editing,
    // and one on the remaining border does nothing.
    if (m_editable && !m_arrowRect.contains(point)) {
        if (m_textRect.contains(point))
            startEditing();
        return;
    }
    slotOpenPopup();
}

void ComboBoxController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = false;
    update();
}

void ComboBoxController::startEditing()
{
    // The m_editor test keeps a second call from creating another editor over the one already
    // open.
    if (!m_editable || !isEnabled() || m_editor)
        return;
    InlineEditor::Look look;
    look.alignment = alignment();
    look.maxLength = m_editorMaxLength;
    look.font = font();
    look.text = m_colours.text;
    look.background = m_colours.background;
    m_editor = InlineEditor::create(this, m_textRect, currentText(), look);
    connect(m_editor, &QLineEdit::editingFinished, this, &ComboBoxController::slotEditingFinished);
}

void ComboBoxController::slotEditingFinished()
{
    if (!m_editor)
        return;
    NS_KXUtilities::CustomLineEdit *editor = m_editor;
    // Cleared before hide(), because hiding a focused line edit makes it lose focus and can emit
    // editingFinished again. The nested call then stops at the check above instead of renaming
    // twice.
    m_editor = nullptr;
    const QString text = editor->text();
    editor->hide();
    // Deletion is deferred because this slot may be running inside a signal of the editor itself.
    editor->deleteLater();
    // Without a current item there is nothing to rename.
    if (m_items.contains(currentIndex())) {
        // The list and the shown text are both updated before the signal, so receivers that query
        // the control see the new name. The signal is sent even if the text is unchanged.
        m_items.setText(currentIndex(), text);
        setCurrentText(text);
        emit editTextChanged(text);
    }
    update();
    setFocus(Qt::OtherFocusReason);
}

// Null whenever no edit is in progress.
NS_KXUtilities::CustomLineEdit *ComboBoxController::editor() const
{
    return m_editor;
}

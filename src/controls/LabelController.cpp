/*
 * Shows a text or a picture, lets parameter reports replace the text, and can edit it in place.
 * Both reports and finished edits go through setText, which repaints and tells screen readers. The
 * line edit is created at the first editing, then hidden and reused, and a finished edit is stored
 * in the label before edited goes out.
 */
#include "controls/LabelController.h"

#include "controls/ControlAccessibility.h"
#include "controls/CustomLineEdit.h"
#include "controls/InlineEditor.h"
#include "controls/SkinPixmaps.h"
#include "device/ParamChangeEvent.h"

#include <QMouseEvent>
#include <QPainter>

LabelController::LabelController(QWidget *parent, const QRect &geometry)
    : AbstractController(parent), m_focusReturn(parent)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("LabelController"));
    setGeometry(geometry);
}

// With twoRows the label takes half the picture's height: a picture 40 high gives a label 20 high.
// paintControl later relies on that difference to choose the row.
LabelController::LabelController(QWidget *parent, const QPoint &topLeft, const QPixmap &image,
                                 bool twoRows)
    : AbstractController(parent), m_focusReturn(parent), m_image(image)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("LabelController"));
    setGeometry(QRect(topLeft,
                      QSize(SkinPixmaps::size(image).width(),
                            twoRows ? SkinPixmaps::size(image).height() / 2
                                    : SkinPixmaps::size(image).height())));
}

LabelController::LabelController(QWidget *parent, const QPoint &topLeft, const QString &imagePath,
                                 bool twoRows)
    : LabelController(parent, topLeft, SkinPixmaps::pixmap(imagePath), twoRows)
{
    // The picture-path form returns the focus nowhere after editing.
    m_focusReturn = nullptr;
}

void LabelController::setText(const QString &text)
{
    // An unchanged text causes neither a repaint nor a message to screen readers.
    if (text == m_text)
        return;
    m_text = text;
    update();
    ControlAccessibility::notifyTextChanged(this);
}

void LabelController::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void LabelController::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void LabelController::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

void LabelController::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    update();
}

void LabelController::setDisabledTextColour(const QColor &colour)
{
    m_disabledText = colour;
    update();
}

void LabelController::setDisabledBackgroundColour(const QColor &colour)
{
    m_disabledBackground = colour;
    update();
}

void LabelController::paintControl(QPainter *painter)
{
    if (!m_image.isNull()) {
        // A picture taller than the label is taken as two rows: at 40 against 20, an enabled label
        // draws from y 20 and a disabled one from 0. A picture of the label's own height is drawn
        // from 0 in both states.
        const int sourceY =
            (SkinPixmaps::size(m_image).height() > height() && isEnabled()) ? height() : 0;
        SkinPixmaps::drawPart(painter, QPoint(0, 0), m_image,
                              QRect(0, sourceY, SkinPixmaps::size(m_image).width(), height()));
    } else {
        const QColor &fill = isEnabled() ? m_background : m_disabledBackground;
        if (fill.isValid())
            painter->fillRect(rect(), fill);
    }
    if (m_text.isEmpty())
        return;
    painter->setFont(font());
    const QColor &pen = isEnabled() ? m_textColour : m_disabledText;
    if (pen.isValid())
        painter->setPen(pen);
    painter->drawText(rect(), int(m_alignment), m_text);
}

void LabelController::onParameterChanged(ParamChangeEvent *event)
{
    // The value is stored even when the display text stays the same and setText does nothing.
    m_value = event->value();
    setText(event->text());
}

bool LabelController::isEditing() const
{
    // The editor outlives an edit, so its visibility, not its existence, tells whether one is
    // running.
    return m_editor && m_editor->isVisible();
}

void LabelController::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        startEditing();
}

void LabelController::startEditing()
{
    if (!m_editable || !isEnabled() || isEditing())
        return;
    // A reused editor is given only the current length limit and text; the look was handed over
    // when it was created.
    if (m_editor) {
        m_editor->setMaxLength(m_editorMaxLength);
        InlineEditor::reopen(m_editor, m_text);
        return;
    }
    InlineEditor::Look look;
    look.alignment = m_alignment;
    look.maxLength = m_editorMaxLength;
    look.font = font();
    look.text = m_textColour;
    look.background = m_background;
    m_editor = InlineEditor::create(this, rect(), m_text, look);
    connect(m_editor, &QLineEdit::editingFinished, this, &LabelController::slotEditingFinished);
}

void LabelController::slotEditingFinished()
{
    // QLineEdit also emits editingFinished on losing the focus; once the editor is hidden, such a
    // call changes nothing.
    if (!m_editor || !m_editor->isVisible())
        return;
    setText(m_editor->text());
    // Null for a label made from a picture path, or once that widget has been destroyed.
    if (m_focusReturn)
        m_focusReturn->setFocus(Qt::OtherFocusReason);
    m_editor->hide();
    emit edited(m_text);
}

NS_KXUtilities::CustomLineEdit *LabelController::editor() const
{
    return m_editor;
}

/*
 * Shows a parameter's value as text and lets the user change it by drag, wheel, keys or typing.
 * These paths meet in setValue(), which clamps, stores and writes the value. A bound field then
 * waits for onParameterChanged() to bring the device's text, while an unbound one shows the number
 * at once. A drag lives in m_dragging, m_drag, m_pointer and m_lastPosition; release, hiding,
 * disabling and opening the editor all end it.
 */
#include "controls/TextSliderController.h"

#include "controls/ControlAccessibility.h"
#include "controls/CustomLineEdit.h"
#include "controls/InlineEditor.h"
#include "controls/KeyboardState.h"
#include "controls/LevelControlSupport.h"
#include "controls/ValueStep.h"
#include "device/ParamChangeEvent.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

TextSliderController::TextSliderController(QWidget *parent, const QRect &geometry)
    : AbstractController(parent)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("TextSliderController"));
    // Tab reaches it as a click does: keyboard users adjust it with the keys.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setGeometry(geometry);
}

TextSliderController::~TextSliderController()
{
    // Gives the pointer back if the field is destroyed in the middle of a drag.
    m_pointer.release();
}

void TextSliderController::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    update();
}

void TextSliderController::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    update();
}

void TextSliderController::setDisabledTextColour(const QColor &colour)
{
    m_disabledText = colour;
    update();
}

void TextSliderController::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TextSliderController::setLocalRange(int minimum, int maximum)
{
    // The ends may come in either order. The current value is not clamped again until the next
    // setValue().
    m_localMinimum = std::min(minimum, maximum);
    m_localMaximum = std::max(minimum, maximum);
}

void TextSliderController::range(int &minimum, int &maximum) const
{
    LevelControlSupport::range(this, m_localMinimum, m_localMaximum, minimum, maximum);
    // std::clamp() is undefined when the upper bound lies below the lower, so a reversed range
    // collapses to its minimum.
    maximum = std::max(minimum, maximum);
}

int TextSliderController::accessibleMinimum() const
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    return minimum;
}

int TextSliderController::accessibleMaximum() const
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    return maximum;
}

QString TextSliderController::parameterName() const
{
    // An empty name stays empty, so that an unbound field is not announced as a bare "value".
    const QString bound = AbstractController::parameterName();
    return bound.isEmpty() ? bound : tr("%1 value").arg(bound);
}

QString TextSliderController::accessibleValueText() const
{
    return m_text.isEmpty() ? QString::number(m_value) : m_text;
}

void TextSliderController::setShownText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void TextSliderController::setValue(int value)
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    value = std::clamp(value, minimum, maximum);
    // A value that does not change after clamping ends here, so a drag pushed against the end of
    // the range neither writes nor signals again.
    if (value == m_value)
        return;
    // Stored before the write and the signal, so code that runs during either reads the new value,
    // and setting the same value again from there returns at once.
    m_value = value;
    LevelControlSupport::ensureChannelActive(this);
    writeParameter(value);
    emit valueChanged(value);
    // With a device bound the text changes only through the device's report,
    // which is announced with that text.
    if (!isBound()) {
        setShownText(QString::number(value));
        ControlAccessibility::notifyValueChanged(this, value);
    }
}

void TextSliderController::onParameterChanged(ParamChangeEvent *event)
{
    // A report is taken as it comes, without clamping. It is not written back and does not emit
    // valueChanged(), so device and field cannot answer each other in a loop.
    m_value = event->value();
    // A parameter without a display text still shows its value.
    setShownText(event->text().isEmpty() ? QString::number(m_value) : event->text());
    ControlAccessibility::notifyValueChanged(this, m_value);
}

void TextSliderController::paintControl(QPainter *painter)
{
    if (m_background.isValid())
        painter->fillRect(rect(), m_background);
    QColor pen = m_textColour;
    // No disabled colour is set by default, and the normal text colour then serves for both
    // states.
    if (!isEnabled() && m_disabledText.isValid())
        pen = m_disabledText;
    painter->setPen(pen);
    painter->setFont(font());
    painter->drawText(rect(), int(m_alignment), m_text);
}

void TextSliderController::resetToDefault()
{
    int defaultValue = 0;
    if (readDefault(defaultValue))
        setValue(defaultValue);
}

void TextSliderController::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(point))
        return;
    // Returns before the drag state is set, so moving on with the button held after Ctrl+click
    // changes nothing.
    if (KeyboardState::isExactly(KeyboardState::modifiers(event), Qt::ControlModifier)) {
        resetToDefault();
        return;
    }
    m_dragging = true;
    // The drag counts from the value at the press, and the captured position is the point
    // mouseMoveEvent() sends the pointer back to.
    m_drag.start(m_value);
    m_pointer.capture(this, event->globalPosition().toPoint());
    m_lastPosition = point;
}

void TextSliderController::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Mouse tracking delivers moves without a button as well, and a held button does not mean a
    // drag: the press may have been a reset, or the drag may have been ended since.
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging || !isEnabled())
        return;
    const QPoint point = event->position().toPoint();
    // Shift alone slows the drag to a quarter, so 8 pixels up count as 2 units. The factor applies
    // to each movement separately and may change in mid-drag.
    const double factor =
        KeyboardState::isExactly(KeyboardState::modifiers(event), Qt::ShiftModifier) ? 0.25 : 1.0;
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    // Up raises the value by one unit per pixel.
    setValue(m_drag.move(factor * (m_lastPosition.y() - point.y()), minimum, maximum));
    // The pointer goes back where the drag began, so the drag never runs out
    // of screen; the next movement is measured from there.
    const QPoint home = m_pointer.savedGlobalPosition();
    // After a warp the pointer is at the start point, so that becomes the reference. Without one
    // it is still at this event's point; using the wrong one would make the value jump.
    if (PointerCapture::warp(home, event->globalPosition().toPoint()))
        m_lastPosition = mapFromGlobal(home);
    else
        m_lastPosition = point;
}

void TextSliderController::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    endDrag(event->globalPosition().toPoint());
}

void TextSliderController::endDrag(QPoint globalPosition)
{
    m_dragging = false;
    m_pointer.release(globalPosition);
}

void TextSliderController::hideEvent(QHideEvent *event)
{
    // A hidden widget may not get the button release, so the drag ends here and the pointer is
    // given back.
    m_dragging = false;
    m_pointer.release();
    AbstractController::hideEvent(event);
}

void TextSliderController::changeEvent(QEvent *event)
{
    AbstractController::changeEvent(event);
    // By now isEnabled() gives the new state. A disabled field receives no mouse release, so the
    // drag has to end here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_dragging = false;
        m_pointer.release();
    }
}

void TextSliderController::stepBy(int steps)
{
    int minimum = 0;
    int maximum = 0;
    range(minimum, maximum);
    // Stops at the ends: in a range of 0 to 127, a page of 10 up from 125 gives 127.
    setValue(ValueStep::by(m_value, steps, minimum, maximum));
}

void TextSliderController::wheelEvent(QWheelEvent *event)
{
    m_steps.wheelEvent(event);
}

void TextSliderController::keyPressEvent(QKeyEvent *event)
{
    // Keys that do not step, Left and Right among them, are left to the parent widget.
    if (!m_steps.keyPressEvent(event))
        event->ignore();
}

void TextSliderController::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled()
        || !rect().contains(event->position().toPoint()))
        return;
    openEditor();
}

bool TextSliderController::openEditor()
{
    if (m_editor)
        return false;
    // A double-click begins with a press that started a drag; end it first.
    if (m_dragging)
        endDrag(QCursor::pos());
    InlineEditor::Look look;
    look.alignment = Qt::AlignCenter;
    look.maxLength = kEditorMaxLength;
    look.font = font();
    look.text = m_textColour;
    look.background = m_background;
    NS_KXUtilities::CustomLineEdit *editor = InlineEditor::create(this, rect(), m_text, look);
    connect(editor, &QLineEdit::editingFinished, this, &TextSliderController::slotEditingFinished);
    m_editor = editor;
    return true;
}

void TextSliderController::slotEditingFinished()
{
    // Hiding the editor takes its focus away, which can emit editingFinished again. m_editor is
    // cleared before hide(), so that second call returns here and the text is committed once.
    if (!m_editor)
        return;
    NS_KXUtilities::CustomLineEdit *editor = m_editor;
    m_editor = nullptr;
    const QString typed = editor->text();
    editor->hide();
    // This slot runs inside the editor's own signal, so deleting it directly would destroy an
    // object still in use.
    editor->deleteLater();
    commit(typed);
    // The field has the focus again whether the text was taken or not, so
    // the keys keep reaching it.
    setFocus(Qt::OtherFocusReason);
}

void TextSliderController::commit(const QString &typed)
{
    // Leaving the editor empty keeps the old value and text.
    if (typed.isEmpty())
        return;
    if (!isBound()) {
        bool ok = false;
        const double number = typed.trimmed().toDouble(&ok);
        // Without a device only numbers make sense; anything else is ignored.
        if (ok && std::isfinite(number)) {
            setShownText(typed);
            // Fractions are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. The limits come
            // before the cast because converting a double outside the range of int is undefined.
            const double limited = std::clamp(std::trunc(number), -2147483648.0, 2147483647.0);
            setValue(int(limited));
        }
    } else {
        int value = 0;
        QString canonical;
        // Text that cannot be converted leaves both the value and the shown text as they were.
        if (!LevelControlSupport::textToValue(this, typed, value, canonical))
            return;
        // Shown here because setValue() does not touch the text of a bound field, and an unchanged
        // value causes no write that a report could follow.
        setShownText(canonical);
        setValue(value);
    }
}

NS_KXUtilities::CustomLineEdit *TextSliderController::editor() const
{
    return m_editor;
}

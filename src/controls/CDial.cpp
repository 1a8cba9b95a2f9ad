/*
 * Turns pointer, wheel and key input into slider values and shows the value as one row of a
 * picture strip. Input ends in setValue(); the resulting valueChanged runs valueChange(), which
 * renders a new cached picture only when the row or the size differs, and paintEvent() just copies
 * that cache. A drag runs through pressAt(), dragTo() and endDrag(): each step measures from the
 * angle and position the step before it stored, so pressAt() has to come first. Fine mode can
 * switch at any time in between.
 */
#include "controls/CDial.h"

#include "controls/ControlAccessibility.h"
#include "controls/ControlDescription.h"
#include "controls/DialMath.h"
#include "controls/KeyboardFocusMark.h"
#include "controls/KeyboardState.h"
#include "controls/SkinPixmaps.h"
#include "controls/ValueStep.h"
#include "device/AbstractController.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

CDial::CDial(QWidget *parent) : QAbstractSlider(parent)
{
    ControlAccessibility::install();
    setObjectName(QStringLiteral("CDial"));
    // Tab reaches it as a click does: keyboard users adjust it with the keys.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, &CDial::valueChange);
}

CDial::~CDial()
{
    m_pointer.release();
}

void CDial::setCombinedImage(const QPixmap &image)
{
    m_combinedImage = image;
    // -2 means nothing rendered yet. It differs even from currentRow()'s -1 for no row, so the
    // next valueChange() renders although the row number may be the same. The setter itself
    // doesn't repaint.
    m_renderedRow = -2;
}

void CDial::setNSubImages(int rows)
{
    // Kept at 1 or more because drawCurrentImage() divides the picture height by it.
    m_nSubImages = std::max(1, rows);
    m_renderedRow = -2;
}

void CDial::setNImageCategories(int columns)
{
    m_nImageCategories = std::max(1, columns);
    // Fewer columns may leave the current one outside: going from 3 to 2 turns image 2 into 1.
    m_currentImage = std::clamp(m_currentImage, 0, m_nImageCategories - 1);
}

void CDial::setDisabledImageIndex(int row)
{
    m_disabledImageIndex = row < 0 ? -1 : row;
    m_renderedRow = -2;
}

void CDial::setMinimumDegree(double degrees)
{
    m_minimumDegree = degrees;
}

void CDial::setMaximumDegree(double degrees)
{
    m_maximumDegree = degrees;
}

void CDial::setLinearSpeed(int speed)
{
    m_linearSpeed = std::max(1, speed);
}

void CDial::setMagnification(double factor)
{
    m_magnification = factor;
}

void CDial::setMouseMode(int mode)
{
    // A mode outside the enum is pulled to the nearest one, so 7 becomes kLinear.
    m_mouseMode = std::clamp(mode, int(kCircularAbsolute), int(kLinear));
}

int CDial::modeForKnobSetting(int knobMouseControl)
{
    return knobMouseControl == 0 ? kCircularAbsolute : kLinear;
}

void CDial::setCurrentImage(int id)
{
    if (id < 0 || id >= m_nImageCategories)
        return;
    m_currentImage = id;
    // Renders directly, because valueChange() compares rows and would not notice another column.
    updateDial();
}

double CDial::span() const
{
    return DialMath::span(m_minimumDegree, m_maximumDegree);
}

double CDial::angleOfCurrentValue() const
{
    return DialMath::angleOfValue(value(), minimum(), maximum(), span());
}

double CDial::angleOfPoint(QPointF point) const
{
    return DialMath::angleOfPoint(point, size(), m_minimumDegree, m_maximumDegree);
}

// The disabled row is not a value row and has to be the first or the last, so that the others stay
// contiguous. With 32 rows and the disabled one at 0, the value picks among 31 and the result
// moves down by one: 0 becomes row 1. With the disabled one at 31 no shift is needed.
int CDial::currentRow() const
{
    if (!isEnabled() && m_disabledImageIndex >= 0)
        return m_disabledImageIndex < m_nSubImages ? m_disabledImageIndex : -1;
    const int valueRows = m_nSubImages - (m_disabledImageIndex >= 0 ? 1 : 0);
    if (valueRows < 1)
        return -1;
    int row = DialMath::imageRow(value(), minimum(), maximum(), valueRows);
    if (m_disabledImageIndex == 0)
        ++row;
    return row;
}

void CDial::setValueText(const QString &text)
{
    m_valueText = text;
}

QString CDial::accessibleValueText() const
{
    return m_valueText.isEmpty() ? QString::number(value()) : m_valueText;
}

void CDial::valueChange(int value)
{
    // The knob of a bound controller is announced by the controller once the
    // device reports the value with its text.
    auto *host = qobject_cast<const AbstractController *>(parentWidget());
    if (!host || !host->isBound())
        ControlAccessibility::notifyValueChanged(this, value);
    // Re-render only when the knob shows another picture row.
    if (currentRow() != m_renderedRow || m_cache.size() != size() * devicePixelRatioF())
        updateDial();
}

void CDial::updateDial()
{
    m_renderedRow = currentRow();
    if (width() < 1 || height() < 1) {
        m_cache = QPixmap();
        update();
        return;
    }
    // The cache is made in device pixels but painted in widget coordinates: a 40 by 40 dial at
    // ratio 1.5 gets 60 by 60 pixels. valueChange() compares against the same product, so a
    // changed ratio also renders anew.
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size() * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new QPixmap has undefined contents, and drawCurrentImage() may draw nothing at all.
    picture.fill(Qt::transparent);
    {
        // The block destroys the painter before the picture is shared with m_cache.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        drawCurrentImage(&painter);
    }
    m_cache = picture;
    update();
}

void CDial::drawCurrentImage(QPainter *painter)
{
    const int row = currentRow();
    if (m_combinedImage.isNull() || row < 0 || row >= m_nSubImages)
        return;
    // Whole-number division: a height of 1240 with 31 rows gives 40 per row, and row 5 starts at
    // 200. A picture with fewer pixels than rows gives 0 and is not drawn.
    const int rowHeight = SkinPixmaps::size(m_combinedImage).height() / m_nSubImages;
    const int columnWidth = SkinPixmaps::size(m_combinedImage).width() / m_nImageCategories;
    if (rowHeight < 1 || columnWidth < 1)
        return;
    SkinPixmaps::drawPart(
        painter, QPoint(0, 0), m_combinedImage,
        QRect(m_currentImage * columnWidth, row * rowHeight, columnWidth, rowHeight));
}

void CDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
    // Painted over the cached picture and not into it, so a change of focus needs no new
    // rendering.
    KeyboardFocusMark::paint(this, &painter);
}

void CDial::focusInEvent(QFocusEvent *event)
{
    KeyboardFocusMark::track(this, event);
    QAbstractSlider::focusInEvent(event);
}

void CDial::focusOutEvent(QFocusEvent *event)
{
    KeyboardFocusMark::track(this, event);
    QAbstractSlider::focusOutEvent(event);
}

void CDial::resizeEvent(QResizeEvent *event)
{
    QAbstractSlider::resizeEvent(event);
    updateDial();
}

bool CDial::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        polishHook();
    if (event->type() == QEvent::ToolTip
        && ControlDescription::showToolTip(this, static_cast<QHelpEvent *>(event)))
        return true;
    return QAbstractSlider::event(event);
}

void CDial::polishHook() {}

void CDial::changeEvent(QEvent *event)
{
    QAbstractSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // A disabled widget gets no mouse release, so the drag has to end here or the pointer
        // would stay captured. The picture is rendered even though the value is unchanged, since
        // the disabled row may now apply.
        if (!isEnabled())
            abortDrag();
        updateDial();
    }
}

void CDial::hideEvent(QHideEvent *event)
{
    abortDrag();
    QAbstractSlider::hideEvent(event);
}

void CDial::abortDrag()
{
    m_dragging = false;
    m_fineModeChanged = false;
    m_pointer.release();
}

// Entering fine mode during a circular drag starts the fine angle at the current value, so the
// knob doesn't jump. The flag tells the next dragTo() that the mode switched in mid-drag.
void CDial::updateFineMode(bool fine)
{
    if (fine == m_fineMode)
        return;
    m_fineMode = fine;
    if (fine && m_dragging && m_mouseMode != kLinear)
        m_fineAngle = angleOfCurrentValue();
    m_fineModeChanged = true;
}

void CDial::setValueOfAngle(double angle)
{
    setValue(DialMath::valueOfAngle(angle, minimum(), maximum(), span()));
}

QPoint CDial::centre() const
{
    return QPoint(width() / 2, height() / 2);
}

void CDial::recentre(QPoint globalPoint)
{
    PointerCapture::warp(mapToGlobal(centre()), globalPoint);
    // The next movement is measured from the centre, where the pointer now is. A move event that
    // reports the centre itself counts as 0.
    m_lastPosition = centre();
}

void CDial::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    const Qt::KeyboardModifiers modifiers = KeyboardState::modifiers(event);
    // Control alone, with whichever button, asks for the default and returns before a drag can
    // start.
    if (KeyboardState::isExactly(modifiers, Qt::ControlModifier)) {
        emit resetToDefault();
        return;
    }
    // Settled before pressAt(), which branches on it. The flag is cleared afterwards, because a
    // mode chosen by the press itself is no switch in mid-drag.
    updateFineMode(KeyboardState::isExactly(modifiers, Qt::ShiftModifier));
    if (event->button() == Qt::LeftButton)
        pressAt(event->position().toPoint(), event->globalPosition().toPoint());
    m_fineModeChanged = false;
}

void CDial::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a quick pair arrives as a double click; without this it could not start
    // a drag.
    mousePressEvent(event);
}

void CDial::pressAt(QPoint point, QPoint globalPoint)
{
    const double angle = angleOfPoint(point);
    if (m_fineMode) {
        // A fine press leaves the value alone and also m_pressOffset, which dragTo() works out
        // once Shift is let go.
        if (m_mouseMode != kLinear)
            m_fineAngle = angleOfCurrentValue();
    } else if (m_mouseMode == kCircularAbsolute) {
        setValueOfAngle(angle);
    } else if (m_mouseMode == kCircularRelative) {
        // With the pointer at 100 degrees and the knob at 80 the offset is 20, so moving to 110
        // turns the knob to 90.
        m_pressOffset = angle - angleOfCurrentValue();
    }
    // Taken after the jump of the absolute mode, so that it starts from the new value.
    m_linear.start(value());
    m_lastAngle = angle;
    m_lastPosition = point;
    if (m_mouseMode == kLinear) {
        m_pointer.capture(this, globalPoint);
        recentre(globalPoint);
    }
    m_dragging = true;
}

void CDial::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // Also drops moves after abortDrag(), when the button may still be held down.
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging)
        return;
    updateFineMode(KeyboardState::isExactly(KeyboardState::modifiers(event), Qt::ShiftModifier));
    dragTo(event->position().toPoint(), event->globalPosition().toPoint());
}

void CDial::dragTo(QPoint point, QPoint globalPoint)
{
    double angle = angleOfPoint(point);
    const double spanDegrees = span();
    if (m_fineMode && m_mouseMode != kLinear) {
        const double delta = DialMath::shortestDelta(angle, m_lastAngle);
        // The angle gathers as a double, so small movements add up although the value is a whole
        // number. At a magnification of 0.25, 8 degrees of pointer travel turn the knob by 2.
        m_fineAngle = std::clamp(m_fineAngle + delta * m_magnification, 0.0, spanDegrees);
    }
    angle = DialMath::unwrap(angle, m_lastAngle);
    const double factor = DialMath::linearFactor(minimum(), maximum());
    // Right and up count as positive, and y grows downwards: from (20, 20) to (23, 16) gives 3 + 4
    // = 7.
    const int movement = (point.x() - m_lastPosition.x()) + (m_lastPosition.y() - point.y());

    if (m_fineMode) {
        if (m_mouseMode != kLinear)
            setValueOfAngle(m_fineAngle);
        else
            setValue(m_linear.move(factor * movement * m_magnification, minimum(), maximum(),
                                   m_linearSpeed));
    } else if (m_mouseMode == kCircularAbsolute) {
        setValueOfAngle(angle);
    } else if (m_mouseMode == kCircularRelative) {
        // After fine mode the old offset no longer fits. Taking it anew makes this step land on
        // the current value, and the knob follows the pointer from there.
        if (m_fineModeChanged)
            m_pressOffset = angle - angleOfCurrentValue();
        setValueOfAngle(angle - m_pressOffset);
    } else {
        setValue(m_linear.move(factor * movement, minimum(), maximum(), m_linearSpeed));
    }

    m_lastAngle = angle;
    if (m_mouseMode == kLinear)
        recentre(globalPoint);
    else
        m_lastPosition = point;
    m_fineModeChanged = false;
}

void CDial::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Letting go of another button leaves a drag with the left one running.
    if (event->button() != Qt::LeftButton)
        return;
    updateFineMode(KeyboardState::isExactly(KeyboardState::modifiers(event), Qt::ShiftModifier));
    endDrag(event->globalPosition().toPoint());
}

void CDial::endDrag(QPoint globalPoint)
{
    m_dragging = false;
    m_pointer.release(globalPoint);
    m_fineModeChanged = false;
}

void CDial::stepBy(int steps)
{
    setValue(ValueStep::by(value(), steps, minimum(), maximum()));
}

void CDial::wheelEvent(QWheelEvent *event)
{
    m_steps.wheelEvent(event);
}

void CDial::keyPressEvent(QKeyEvent *event)
{
    // The knob turns with all four arrows, by the slider's own step sizes.
    if (m_steps.keyPressEvent(event, {singleStep(), pageStep(), true}))
        return;
    if (event->key() == Qt::Key_Shift) {
        // Shift also works without a mouse move, so fine mode starts from the value at the moment
        // of the key press. Repeats are accepted but change nothing.
        if (!event->isAutoRepeat())
            updateFineMode(true);
        event->accept();
        return;
    }
    QAbstractSlider::keyPressEvent(event);
}

void CDial::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        updateFineMode(false);
        event->accept();
        return;
    }
    QAbstractSlider::keyReleaseEvent(event);
}

/*
 * Connects a widget to one device parameter through its ParamBinding and supplies the common
 * tooltip, keyboard, focus and painting behaviour. Writes go straight to the binding; reports come
 * back as posted events, which customEvent() hands to the binding, whose changed() signal leads to
 * onParameterChanged(). Derived controls fill in the drawing and the reaction to a value.
 */
#include "device/AbstractController.h"

#include "controls/AccessibleControl.h"
#include "controls/ControlAccessibility.h"
#include "controls/ControlDescription.h"
#include "controls/KeyboardFocusMark.h"
#include "mixer/ParameterNames.h"

#include "device/ParamChangeEvent.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>

AbstractController::AbstractController(QWidget *parent) : QWidget(parent), m_parent(parent)
{
    connect(&m_binding, &ParamBinding::changed, this, [this](int value, const QString &text) {
        // Lives on the stack, so onParameterChanged() must not keep the pointer.
        ParamChangeEvent shown(value, text);
        onParameterChanged(&shown);
    });
}

AbstractController::~AbstractController()
{
    // Before the control's own parts go: no report reaches it afterwards.
    m_binding.unbind();
}

void AbstractController::bindParameter(quint16 id, quint16 channel, kxdriver::IMemoryApi *memoryApi)
{
    // Worked out before bind() replaces the address. A first binding counts as a move; the same
    // address on another interface does not.
    const bool moved =
        !m_binding.hasAddress() || id != m_binding.functionId() || channel != m_binding.channel();
    m_binding.bind(id, channel, memoryApi);
    if (moved)
        onAddressChanged();
}

void AbstractController::writeParameter(int value)
{
    m_binding.write(value);
}

bool AbstractController::readRange(int &min, int &max, bool *flag) const
{
    return m_binding.readRange(min, max, flag);
}

bool AbstractController::readDefault(int &value, bool *flag)
{
    return m_binding.readDefault(value, flag);
}

kxdriver::IMemoryApi *AbstractController::interface() const
{
    return m_binding.interface();
}

void AbstractController::postChange(int value, const char16_t *text)
{
    m_binding.post(value, text);
}

QString AbstractController::parameterName() const
{
    // Tests for an address, not a live binding, so the name outlasts an unbind.
    return m_binding.hasAddress()
        ? ParameterNames::name(m_binding.functionId(), m_binding.channel())
        : QString();
}

void AbstractController::onAddressChanged()
{
    ControlAccessibility::notifyRebound(this);
}

bool AbstractController::event(QEvent *event)
{
    // When no description is shown, QWidget handles the tooltip as usual.
    if (event->type() == QEvent::ToolTip
        && ControlDescription::showToolTip(this, static_cast<QHelpEvent *>(event)))
        return true;
    return QWidget::event(event);
}

void AbstractController::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // AccessibleControl is not a base of this class, so only derived controls that add it pass the
    // cast.
    auto *control = dynamic_cast<AccessibleControl *>(this);
    // The press comes last because it acts. Ignoring auto-repeat makes a held key press once; a
    // refused press goes on to QWidget.
    if (control && !control->hasAccessibleValue() && !event->isAutoRepeat()
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && control->accessiblePress()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AbstractController::paintControl(QPainter *) {}

void AbstractController::onParameterChanged(ParamChangeEvent *) {}

void AbstractController::customEvent(QEvent *event)
{
    // The type check is what makes the cast valid.
    if (event->type() == CustomEventTypes::kParamChange)
        m_binding.deliver(*static_cast<ParamChangeEvent *>(event));
}

void AbstractController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintControl(&painter);
    // Painted after the control, so the mark lies on top.
    KeyboardFocusMark::paint(this, &painter);
    painter.end();
}

void AbstractController::focusInEvent(QFocusEvent *event)
{
    KeyboardFocusMark::track(this, event);
    QWidget::focusInEvent(event);
}

void AbstractController::focusOutEvent(QFocusEvent *event)
{
    KeyboardFocusMark::track(this, event);
    QWidget::focusOutEvent(event);
}

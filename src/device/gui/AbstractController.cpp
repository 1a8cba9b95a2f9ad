#include "device/AbstractController.h"

#include "controls/AccessibleControl.h"
#include "controls/ControlAccessibility.h"
#include "controls/ControlDescription.h"
#include "controls/KeyboardFocusMark.h"
#include "mixer/ParameterNames.h"

#include "device/IMemoryApi.h"
#include "device/MemObserver.h"
#include "device/ParamChangeEvent.h"
#include "device/TaskBuffer.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

AbstractController::AbstractController(QWidget *parent) : QWidget(parent), m_parent(parent) {}

AbstractController::~AbstractController()
{
    unadvise();
}

void AbstractController::unadvise()
{
    if (!m_observer)
        return;
    if (m_memoryApi)
        m_memoryApi->UnadviseParam(m_id, m_channel, m_observer);
    delete m_observer;
    m_observer = nullptr;
}

void AbstractController::bindParameter(quint16 id, quint16 channel, kxdriver::IMemoryApi *memoryApi)
{
    unadvise();
    const bool moved = !m_addressed || id != m_id || channel != m_channel;
    m_id = id;
    m_channel = channel;
    m_addressed = true;
    if (moved)
        onAddressChanged();

    if (!memoryApi) {
        m_bound = false;
        m_memoryApi.reset();
        return;
    }

    m_observer = new MemObserver(this);
    if (memoryApi != m_memoryApi.get())
        m_memoryApi = DriverRef<kxdriver::IMemoryApi>::share(memoryApi);
    m_bound = true;
    m_memoryApi->AdviseParam(m_id, m_channel, m_observer);

    // The current value travels the same way as every later report: through
    // the observer, as an event handled in a later turn of the event loop.
    int32_t value = 0;
    m_memoryApi->GetParam(m_id, m_channel, &value, 0);
    TaskText text;
    m_memoryApi->ParamToText(m_id, m_channel, value, text.out());
    m_observer->Notify(m_id, m_channel, value, text.get());
}

void AbstractController::writeParameter(int value)
{
    if (m_memoryApi)
        m_memoryApi->SetParam(m_id, m_channel, value, 0, 0, 1);
}

bool AbstractController::readRange(int &min, int &max, bool *flag) const
{
    if (!m_memoryApi)
        return false;
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t flagWord = 0;
    if (kxdriver::failed(m_memoryApi->GetParamRange(m_id, &lo, &hi, &flagWord)))
        return false;
    min = lo;
    max = hi;
    if (flag)
        *flag = flagWord != 0;
    return true;
}

bool AbstractController::readDefault(int &value, bool *flag)
{
    if (!m_memoryApi)
        return false;
    int32_t result = 0;
    int32_t flagWord = 0;
    if (kxdriver::failed(m_memoryApi->GetParamDefault(m_id, &result, &flagWord, m_channel)))
        return false;
    value = result;
    if (flag)
        *flag = flagWord != 0;
    return true;
}

kxdriver::IMemoryApi *AbstractController::interface() const
{
    if (m_memoryApi)
        m_memoryApi->AddRef();
    return m_memoryApi.get();
}

void AbstractController::postChange(int value, const char16_t *text)
{
    if (!m_bound.load())
        return;
    const QString converted = text ? QString::fromUtf16(text) : QString();
    QCoreApplication::postEvent(this, new ParamChangeEvent(value, converted));
}

QString AbstractController::parameterName() const
{
    return m_addressed ? ParameterNames::name(m_id, m_channel) : QString();
}

void AbstractController::onAddressChanged()
{
    ControlAccessibility::notifyTextChanged(this);
}

bool AbstractController::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip
        && ControlDescription::showToolTip(this, static_cast<QHelpEvent *>(event)))
        return true;
    return QWidget::event(event);
}

void AbstractController::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    auto *control = dynamic_cast<AccessibleControl *>(this);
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
    if (event->type() != CustomEventTypes::kParamChange || !m_memoryApi)
        return;
    auto *change = static_cast<ParamChangeEvent *>(event);
    int min = 0;
    int max = 0;
    if (!readRange(min, max) || min > max || (change->value() >= min && change->value() <= max)) {
        onParameterChanged(change);
        return;
    }
    // A misbehaving device reported a value the parameter cannot hold (the
    // driver logs it): show the nearest end of the range, with its own text.
    const int clamped = std::clamp(change->value(), min, max);
    TaskText text;
    m_memoryApi->ParamToText(m_id, m_channel, clamped, text.out());
    ParamChangeEvent shown(clamped, text ? QString::fromUtf16(text.get()) : QString());
    onParameterChanged(&shown);
}

void AbstractController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintControl(&painter);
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

#include "device/ParamBinding.h"

#include "device/IMemoryApi.h"
#include "device/MemObserver.h"
#include "device/ParamChangeEvent.h"
#include "device/TaskBuffer.h"

#include <QCoreApplication>

#include <algorithm>

ParamBinding::ParamBinding(QObject *eventTarget, QObject *parent)
    : QObject(parent), m_eventTarget(eventTarget ? eventTarget : this)
{}

ParamBinding::~ParamBinding()
{
    unbind();
}

void ParamBinding::unbind()
{
    // Reports that are running now post nothing more once this is clear.
    m_bound = false;
    if (m_observer) {
        if (m_memoryApi)
            m_memoryApi->UnadviseParam(m_id, m_channel, m_observer);
        delete m_observer;
        m_observer = nullptr;
    }
    m_memoryApi.reset();
}

void ParamBinding::bind(quint16 id, quint16 channel, kxdriver::IMemoryApi *memoryApi)
{
    // Keeps a reference across the unregistering when the interface stays.
    DriverRef<kxdriver::IMemoryApi> next = DriverRef<kxdriver::IMemoryApi>::share(memoryApi);
    unbind();
    m_id = id;
    m_channel = channel;
    m_addressed = true;
    if (!next)
        return;

    m_memoryApi = std::move(next);
    m_observer = new MemObserver(this);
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

void ParamBinding::write(int value) const
{
    if (m_memoryApi)
        m_memoryApi->SetParam(m_id, m_channel, value, 0, 0, 1);
}

bool ParamBinding::readRange(int &min, int &max, bool *flag) const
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

bool ParamBinding::readDefault(int &value, bool *flag) const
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

kxdriver::IMemoryApi *ParamBinding::interface() const
{
    if (m_memoryApi)
        m_memoryApi->AddRef();
    return m_memoryApi.get();
}

void ParamBinding::post(int value, const char16_t *text)
{
    if (!m_bound.load())
        return;
    const QString converted = text ? QString::fromUtf16(text) : QString();
    QCoreApplication::postEvent(m_eventTarget, new ParamChangeEvent(value, converted));
}

void ParamBinding::deliver(const ParamChangeEvent &change)
{
    if (!m_memoryApi)
        return;
    int min = 0;
    int max = 0;
    if (!readRange(min, max) || min > max || (change.value() >= min && change.value() <= max)) {
        emit changed(change.value(), change.text());
        return;
    }
    // The driver logs such a report; the nearest end of the range is shown
    // with its own text.
    const int clamped = std::clamp(change.value(), min, max);
    TaskText text;
    m_memoryApi->ParamToText(m_id, m_channel, clamped, text.out());
    emit changed(clamped, text ? QString::fromUtf16(text.get()) : QString());
}

void ParamBinding::customEvent(QEvent *event)
{
    if (event->type() == CustomEventTypes::kParamChange)
        deliver(*static_cast<ParamChangeEvent *>(event));
}

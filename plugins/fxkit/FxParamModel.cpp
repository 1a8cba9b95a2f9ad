/*
 * Keeps a local copy of the device's values and emits signals when it changes. Values come in
 * three ways: reload() reads them all, setValue() reads back what it wrote, and customEvent()
 * takes the reports that the observer posts. The last two compare with the copy first, so an
 * unchanged value emits nothing. Observers are registered per id and channel, so a change of
 * driver or channel has to unregister with the old pair before it registers with the new one.
 */
#include "FxParamModel.h"

#include "FxParamObserver.h"
#include "device/IMemoryApi.h"
#include "device/TaskBuffer.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>

FxParamModel::FxParamModel(QList<uint16_t> ids, QObject *parent)
    : QObject(parent), m_ids(std::move(ids)), m_observer(std::make_unique<FxParamObserver>(this))
{
    for (uint16_t id : m_ids)
        m_values.insert(id, 0);
}

FxParamModel::~FxParamModel()
{
    // The driver was given a raw pointer to the observer, so it must be unregistered before the
    // member is destroyed.
    advise(false);
    // Reports already posted name this object; they die with it.
    QCoreApplication::removePostedEvents(this, FxParamEvent::eventType());
}

void FxParamModel::advise(bool on)
{
    if (!m_driver)
        return;
    for (uint16_t id : m_ids) {
        if (on)
            m_driver->AdviseParam(id, uint16_t(m_channel), m_observer.get());
        else
            m_driver->UnadviseParam(id, uint16_t(m_channel), m_observer.get());
    }
}

void FxParamModel::setDriver(kxdriver::IMemoryApi *driver)
{
    if (driver == m_driver)
        return;
    advise(false);
    m_driver = driver;
    // Without a driver the ranges stay empty, and minimum, maximum and default all read as 0.
    m_ranges.clear();
    if (m_driver) {
        for (uint16_t id : m_ids) {
            Range r;
            int32_t flag = 0;
            m_driver->GetParamRange(id, &r.min, &r.max, &flag);
            m_driver->GetParamDefault(id, &r.def, &flag, uint16_t(m_channel));
            m_ranges.insert(id, r);
        }
    }
    // Registering before reading leaves no gap: the read picks up a change made in between, and a
    // later one arrives as a report.
    advise(true);
    reload();
}

void FxParamModel::setChannel(int channel)
{
    if (channel == m_channel)
        return;
    advise(false);
    m_channel = channel;
    advise(true);
    reload();
}

void FxParamModel::reload()
{
    // Reports of the old channel still in the queue are stale now.
    QCoreApplication::removePostedEvents(this, FxParamEvent::eventType());
    for (uint16_t id : m_ids) {
        int32_t v = 0;
        // A failed read, or having no driver, keeps the value shown before.
        if (m_driver && m_driver->GetParam(id, uint16_t(m_channel), &v, 0) >= 0)
            m_values[id] = v;
    }
    emit reloaded();
}

int FxParamModel::minimum(uint16_t id) const
{
    return m_ranges.value(id).min;
}

int FxParamModel::maximum(uint16_t id) const
{
    return m_ranges.value(id).max;
}

int FxParamModel::defaultValue(uint16_t id) const
{
    return m_ranges.value(id).def;
}

QString FxParamModel::text(uint16_t id, int value) const
{
    if (!m_driver)
        return QString::number(value);
    TaskText text;
    if (m_driver->ParamToText(id, uint16_t(m_channel), value, text.out()) < 0 || !text)
        return QString::number(value);
    return QString::fromUtf16(text.get());
}

bool FxParamModel::setValue(uint16_t id, int value)
{
    if (!m_driver || !has(id))
        return false;
    const Range r = m_ranges.value(id);
    // std::clamp needs its upper bound to be no lower than the lower one. A range of 5 to 0 is
    // treated as 5 to 5.
    const int clamped = std::clamp(value, r.min, std::max(r.min, r.max));
    if (m_driver->SetParam(id, uint16_t(m_channel), clamped, 0, 0, 1) < 0)
        return false;
    if (m_mirrorChannel >= 0 && m_mirrorChannel != m_channel)
        m_driver->SetParam(id, uint16_t(m_mirrorChannel), clamped, 0, 0, 1);
    // Read after write: the driver's mirror already holds what the device took.
    int32_t now = clamped;
    m_driver->GetParam(id, uint16_t(m_channel), &now, 0);
    // Storing the value here means the device's own report of this write matches it in
    // customEvent() and is dropped, so listeners hear of the change once.
    if (m_values.value(id) != now) {
        m_values[id] = now;
        emit valueChanged(id, now);
    }
    return true;
}

bool FxParamModel::deviceHolds(uint16_t id, int value) const
{
    int32_t now = 0;
    return m_driver && m_driver->GetParam(id, uint16_t(m_channel), &now, 0) >= 0 && now == value;
}

bool FxParamModel::setText(uint16_t id, const QString &text)
{
    if (!m_driver || !has(id))
        return false;
    int32_t v = 0;
    const std::u16string typed = text.trimmed().toStdU16String();
    // Any result other than 0 counts as refused, positive codes included, whereas the other calls
    // here fail only below 0.
    if (m_driver->TextToParam(id, uint16_t(m_channel), typed.c_str(), &v) != 0)
        return false;
    return setValue(id, v);
}

void FxParamModel::repaintOnChange(QWidget *widget, uint16_t id)
{
    connect(this, &FxParamModel::valueChanged, widget, [widget, id](uint16_t changed) {
        if (changed == id)
            widget->update();
    });
    connect(this, &FxParamModel::reloaded, widget, qOverload<>(&QWidget::update));
}

void FxParamModel::customEvent(QEvent *event)
{
    if (event->type() != FxParamEvent::eventType())
        return;
    const auto *report = static_cast<FxParamEvent *>(event);
    // Reports carry the channel they were made for, so one from another channel cannot overwrite
    // the values shown.
    if (report->channel != m_channel || !has(report->id))
        return;
    if (m_values.value(report->id) == report->value)
        return;
    m_values[report->id] = report->value;
    emit valueChanged(report->id, report->value);
}

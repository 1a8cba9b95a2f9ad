/*
 * Stands between a client and the in-process device, passing interface calls on while noting
 * selected ones as text lines in one shared list. A client gets its pointer from the factory or
 * from QueryInterface. A noted call goes through record() before it reaches the device, so a line
 * stands ahead of whatever the device triggers while handling that call. One mutex guards the
 * list. A few switches set by the fixture make a call answer here, without reaching the device.
 */
#include "RecordingDevice.h"

#include <QMutexLocker>

using namespace kxdriver;

RecordingDevice::RecordingDevice(kxvdev::LocalMixerApi *device, Front front)
    : m_inner(device), m_front(front)
{}

SetupData::DriverFactory RecordingDevice::factory()
{
    // The lambda keeps a bare `this`, so the recorder must outlive each factory made from it. The
    // cast names IMemoryApi because that is also the base QueryInterface gives out for
    // kIidUnknown.
    return [this]() -> IDriverUnknown * {
        AddRef();
        return static_cast<IMemoryApi *>(this);
    };
}

QStringList RecordingDevice::calls() const
{
    // The copy is made under the lock, so a caller can walk the returned list while other threads
    // go on recording.
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QStringList RecordingDevice::linkCalls() const
{
    QStringList link;
    // calls() locks for its copy alone; holding the non-recursive mutex here as well would
    // deadlock. The prefixes are case-sensitive and end in a space: "Advise 16/3" is dropped,
    // "advise-status" stays.
    for (const QString &call : calls())
        if (!call.startsWith(QLatin1String("Advise "))
            && !call.startsWith(QLatin1String("Unadvise ")))
            link << call;
    return link;
}

void RecordingDevice::clearCalls()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
}

void RecordingDevice::record(const QString &call)
{
    // The lock ends with this method, before the caller forwards to the device. A call that comes
    // back in from an observer can therefore record its own line without blocking.
    QMutexLocker lock(&m_mutex);
    m_calls << call;
}

int32_t RecordingDevice::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return kErrInvalidArg;
    *out = nullptr;
    // The cast decides which address goes into the untyped pointer. The two interface bases are
    // separate parts of the object, so plain `this` would not do for both.
    if (iid == kIidMemoryApi || iid == kIidUnknown) {
        *out = static_cast<IMemoryApi *>(this);
    } else if (iid == kIidDeviceApi) {
        // Tested before the front, so the refusal holds for both kinds; *out is already null here.
        if (refuseDeviceApi)
            return kErrNoInterface;
        // Returns past the AddRef below: the device answers with its own pointer, and a reference
        // counted here would never come back to the recorder.
        if (m_front == Front::MemoryApi)
            return mem()->QueryInterface(iid, out);
        *out = static_cast<IDeviceApi *>(this);
    } else {
        return kErrNoInterface;
    }
    AddRef();
    return kOk;
}

int32_t RecordingDevice::Initialize()
{
    record(QStringLiteral("Initialize"));
    return mem()->Initialize();
}

int32_t RecordingDevice::GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t reserved)
{
    // Id and channel share one key, the id in the upper 16 bits: 16/3 gives 16 * 65536 + 3 =
    // 1048579.
    const auto found = readOverrides.constFind((quint32(id) << 16) | channel);
    // With a null `value` there is nowhere to put the override, so the device gets the call and
    // its result is returned.
    if (found != readOverrides.constEnd() && value) {
        *value = *found;
        return kOk;
    }
    return mem()->GetParam(id, channel, value, reserved);
}

int32_t RecordingDevice::SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                                  int32_t reserved, int32_t notify)
{
    // `reserved` and `notify` are left out, so writes that differ only there give equal lines.
    // writes() filters on "Set" with its space, which keeps "SetSnapshot" and "SetAllChannels"
    // out.
    record(QStringLiteral("Set %1/%2=%3 opt%4").arg(id).arg(channel).arg(value).arg(option));
    return mem()->SetParam(id, channel, value, option, reserved, notify);
}

int32_t RecordingDevice::GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag)
{
    return mem()->GetParamRange(id, min, max, flag);
}

int32_t RecordingDevice::GetParamDefault(uint16_t id, int32_t *value, int32_t *flag,
                                         uint16_t channel)
{
    return mem()->GetParamDefault(id, value, flag, channel);
}

int32_t RecordingDevice::ParamToText(uint16_t id, uint16_t channel, int32_t value, char16_t **text)
{
    if (textless) {
        if (text)
            *text = nullptr;
        return kErrFail;
    }
    return mem()->ParamToText(id, channel, value, text);
}

int32_t RecordingDevice::TextToParam(uint16_t id, uint16_t channel, const char16_t *text,
                                     int32_t *value)
{
    return mem()->TextToParam(id, channel, text, value);
}

int32_t RecordingDevice::GetSnapshot(uint8_t **block, uint32_t *size, int32_t reserved)
{
    return mem()->GetSnapshot(block, size, reserved);
}

int32_t RecordingDevice::SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify)
{
    record(QStringLiteral("SetSnapshot"));
    return mem()->SetSnapshot(block, size, notify);
}

int32_t RecordingDevice::AdviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    // The observer is handed on unchanged, so the device's reports go to it directly and not
    // through the recorder.
    record(QStringLiteral("Advise %1/%2").arg(id).arg(channel));
    return mem()->AdviseParam(id, channel, observer);
}

int32_t RecordingDevice::UnadviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    record(QStringLiteral("Unadvise %1/%2").arg(id).arg(channel));
    return mem()->UnadviseParam(id, channel, observer);
}

int32_t RecordingDevice::IsUnchanged()
{
    return mem()->IsUnchanged();
}

// As the device service answers: no attaching to a device that is not there
// (the in-process device alone would accept it).
int32_t RecordingDevice::Attach()
{
    // Noted before the check, so a refused attempt is in the list too, although the device's own
    // Attach is not called then.
    record(QStringLiteral("attach"));
    if (dev()->IsDeviceMissing())
        return kErrNoDevice;
    return mem()->Attach();
}

int32_t RecordingDevice::QueryCount()
{
    return mem()->QueryCount();
}

int32_t RecordingDevice::QueryState()
{
    return mem()->QueryState();
}

int32_t RecordingDevice::ClearChanged()
{
    record(QStringLiteral("clear-changed"));
    return mem()->ClearChanged();
}

int32_t RecordingDevice::SetParamAllChannels(uint16_t id, int32_t value, int32_t notify)
{
    record(QStringLiteral("SetAllChannels %1=%2").arg(id).arg(value));
    return mem()->SetParamAllChannels(id, value, notify);
}

int32_t RecordingDevice::SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                                          int32_t notify)
{
    record(QStringLiteral("SetAllMixes %1/%2=%3").arg(baseId).arg(channel).arg(value));
    return mem()->SetParamAllMixes(baseId, channel, value, notify);
}

int32_t RecordingDevice::AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition)
{
    return mem()->AssignEffect(effectType, channel, insertPosition);
}

int32_t RecordingDevice::ReleaseEffect(int32_t effectType, uint16_t channel)
{
    return mem()->ReleaseEffect(effectType, channel);
}

int32_t RecordingDevice::IsEffectUnavailable(int32_t effectType, uint16_t channel)
{
    return mem()->IsEffectUnavailable(effectType, channel);
}

int32_t RecordingDevice::AdviseMeter(IMeterObserver *observer)
{
    return dev()->AdviseMeter(observer);
}

int32_t RecordingDevice::UnadviseMeter(IMeterObserver *observer)
{
    return dev()->UnadviseMeter(observer);
}

int32_t RecordingDevice::End()
{
    record(QStringLiteral("end"));
    return dev()->End();
}

int32_t RecordingDevice::Begin()
{
    record(QStringLiteral("begin"));
    return dev()->Begin();
}

int32_t RecordingDevice::SendCommand(int32_t code, const uint8_t *bytes, uint32_t length)
{
    // Only the code is kept, "cmd 13" for code 13; the bytes and their length reach the device but
    // not the list.
    record(QStringLiteral("cmd %1").arg(code));
    return dev()->SendCommand(code, bytes, length);
}

int32_t RecordingDevice::AdviseStatus(IStatusObserver *observer)
{
    record(QStringLiteral("advise-status"));
    return dev()->AdviseStatus(observer);
}

int32_t RecordingDevice::UnadviseStatus(IStatusObserver *observer)
{
    record(QStringLiteral("unadvise-status"));
    return dev()->UnadviseStatus(observer);
}

int32_t RecordingDevice::GetSampleRate(int32_t *hz)
{
    return dev()->GetSampleRate(hz);
}

int32_t RecordingDevice::IsDeviceMissing()
{
    return dev()->IsDeviceMissing();
}

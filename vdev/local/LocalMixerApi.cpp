#include "LocalMixerApi.h"

#include "Utf16Text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace kxvdev {

using namespace kxdriver;

namespace {

template <typename T>
int32_t addUnique(std::vector<T *> &list, T *item)
{
    if (!item)
        return kErrInvalidArg;
    if (std::find(list.begin(), list.end(), item) != list.end())
        return kFalse;
    list.push_back(item);
    return kOk;
}

template <typename T>
int32_t removeItem(std::vector<T *> &list, T *item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return kErrInvalidArg;
    list.erase(it);
    return kOk;
}

} // namespace

LocalMixerApi *LocalMixerApi::create()
{
    return new LocalMixerApi();
}

// --- reference counting ---

int32_t LocalMixerApi::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return kErrInvalidArg;
    if (iid == kIidUnknown || iid == kIidMemoryApi) {
        *out = static_cast<IMemoryApi *>(this);
    } else if (iid == kIidDeviceApi) {
        *out = static_cast<IDeviceApi *>(this);
    } else {
        *out = nullptr;
        return kErrNoInterface;
    }
    AddRef();
    return kOk;
}

uint32_t LocalMixerApi::AddRef()
{
    return ++m_refs;
}

uint32_t LocalMixerApi::Release()
{
    const uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

// --- notification ---

bool LocalMixerApi::stillAdvised(const Address &address, IMemObserver *observer) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_paramObservers.find(address);
    return it != m_paramObservers.end() &&
           std::find(it->second.begin(), it->second.end(), observer) != it->second.end();
}

bool LocalMixerApi::stillAdvised(IStatusObserver *observer) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_statusObservers.begin(), m_statusObservers.end(), observer) != m_statusObservers.end();
}

bool LocalMixerApi::stillAdvised(IMeterObserver *observer) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_meterObservers.begin(), m_meterObservers.end(), observer) != m_meterObservers.end();
}

void LocalMixerApi::notifyParams(const std::vector<ParamChange> &changes)
{
    for (const ParamChange &c : changes) {
        const Address address{c.id, c.channel};
        std::vector<IMemObserver *> observers;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_paramObservers.find(address);
            if (it == m_paramObservers.end())
                continue;
            observers = it->second;
        }
        std::string text;
        DeviceModel::toText(c.id, c.channel, c.value, &text);
        const std::u16string text16 = Utf16Text::fromUtf8(text);
        for (IMemObserver *observer : observers) {
            // An earlier observer may have unadvised (and deleted) this one.
            if (stillAdvised(address, observer))
                observer->Notify(c.id, c.channel, c.value, text16.c_str());
        }
    }
}

void LocalMixerApi::notifyStatus(int32_t kind, const void *data, int32_t value)
{
    std::vector<IStatusObserver *> observers;
    {
        std::lock_guard lock(m_mutex);
        observers = m_statusObservers;
    }
    for (IStatusObserver *observer : observers) {
        if (stillAdvised(observer))
            observer->Notify(kind, data, value);
    }
}

void LocalMixerApi::sendVersions()
{
    std::array<std::string, 3> versions;
    {
        std::lock_guard lock(m_mutex);
        versions = m_model.firmwareVersions();
    }
    const std::u16string boot = Utf16Text::fromUtf8(versions[0]);
    const std::u16string main = Utf16Text::fromUtf8(versions[1]);
    const std::u16string sub = Utf16Text::fromUtf8(versions[2]);
    const char16_t *const texts[3] = {boot.c_str(), main.c_str(), sub.c_str()};
    notifyStatus(kStatusVersions, texts, 0);
}

// --- IMemoryApi ---

int32_t LocalMixerApi::Initialize()
{
    return kOk;
}

int32_t LocalMixerApi::GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t)
{
    std::lock_guard lock(m_mutex);
    return m_model.get(id, channel, value);
}

int32_t LocalMixerApi::SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option, int32_t,
                                int32_t notify)
{
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.set(id, channel, value, option, &changes);
    }
    if (notify)
        notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag)
{
    if (!min || !max)
        return kErrInvalidArg;
    ParamRange range;
    const int32_t status = DeviceModel::range(id, &range);
    if (status < 0)
        return status;
    *min = range.min;
    *max = range.max;
    if (flag)
        *flag = range.flag ? 1 : 0;
    return kOk;
}

int32_t LocalMixerApi::GetParamDefault(uint16_t id, int32_t *value, int32_t *flag, uint16_t channel)
{
    const int32_t status = DeviceModel::defaultValue(id, channel, value);
    // The flag word says what GetParamRange's does: the range is a list of choices.
    ParamRange range;
    if (status >= 0 && flag)
        *flag = DeviceModel::range(id, &range) >= 0 && range.flag ? 1 : 0;
    return status;
}

int32_t LocalMixerApi::ParamToText(uint16_t id, uint16_t channel, int32_t value, char16_t **text)
{
    if (!text)
        return kErrInvalidArg;
    *text = nullptr;
    std::string utf8;
    const int32_t status = DeviceModel::toText(id, channel, value, &utf8);
    if (status < 0)
        return status;
    *text = Utf16Text::duplicate(Utf16Text::fromUtf8(utf8));
    return *text ? kOk : kErrFail;
}

int32_t LocalMixerApi::TextToParam(uint16_t id, uint16_t channel, const char16_t *text, int32_t *value)
{
    if (!text || !value)
        return kErrInvalidArg;
    return DeviceModel::fromText(id, channel, Utf16Text::toUtf8(text), value);
}

int32_t LocalMixerApi::GetSnapshot(uint8_t **block, uint32_t *size, int32_t)
{
    if (!block || !size)
        return kErrInvalidArg;
    *block = nullptr;
    *size = 0;
    std::vector<uint8_t> bytes;
    {
        std::lock_guard lock(m_mutex);
        if (!m_model.isPlugged())
            return kErrNoDevice;
        bytes = m_model.snapshot();
    }
    auto *copy = static_cast<uint8_t *>(std::malloc(bytes.size()));
    if (!copy)
        return kErrFail;
    std::memcpy(copy, bytes.data(), bytes.size());
    *block = copy;
    *size = static_cast<uint32_t>(bytes.size());
    return kOk;
}

int32_t LocalMixerApi::SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify)
{
    if (!block)
        return kErrInvalidArg;
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.applySnapshot(block, size, &changes);
    }
    if (status >= 0 && notify) {
        notifyParams(changes);
        notifyStatus(kStatusStoreCompleted, nullptr, 0);
    }
    return status;
}

int32_t LocalMixerApi::AdviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    if (!observer)
        return kErrInvalidArg;
    if (!DeviceModel::exists(id, channel))
        return kErrUnknownAddress;
    std::lock_guard lock(m_mutex);
    return addUnique(m_paramObservers[{id, channel}], observer);
}

int32_t LocalMixerApi::UnadviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_paramObservers.find({id, channel});
    if (it == m_paramObservers.end())
        return kErrInvalidArg;
    const int32_t status = removeItem(it->second, observer);
    if (it->second.empty())
        m_paramObservers.erase(it);
    return status;
}

int32_t LocalMixerApi::IsUnchanged()
{
    std::lock_guard lock(m_mutex);
    return m_model.isModified() ? 0 : 1;
}

int32_t LocalMixerApi::Attach()
{
    std::lock_guard lock(m_mutex);
    // As the daemon answers: no link to an unplugged device.
    if (!m_model.isPlugged())
        return kErrNoDevice;
    return m_model.attachFault() ? kErrFail : kOk;
}

int32_t LocalMixerApi::QueryCount()
{
    return 1;
}

int32_t LocalMixerApi::QueryState()
{
    return 1;
}

int32_t LocalMixerApi::ClearChanged()
{
    std::lock_guard lock(m_mutex);
    m_model.clearModified();
    return kOk;
}

int32_t LocalMixerApi::SetParamAllChannels(uint16_t id, int32_t value, int32_t notify)
{
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.setAllChannels(id, value, &changes);
    }
    if (notify)
        notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value, int32_t notify)
{
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.setAllMixes(baseId, channel, value, &changes);
    }
    if (notify)
        notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition)
{
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.assignEffect(effectType, channel, insertPosition, &changes);
    }
    notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::ReleaseEffect(int32_t effectType, uint16_t channel)
{
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.releaseEffect(effectType, channel, &changes);
    }
    notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::IsEffectUnavailable(int32_t effectType, uint16_t channel)
{
    std::lock_guard lock(m_mutex);
    return m_model.effectUnavailable(effectType, channel) ? 1 : 0;
}

// --- IDeviceApi ---

int32_t LocalMixerApi::AdviseMeter(IMeterObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return addUnique(m_meterObservers, observer);
}

int32_t LocalMixerApi::UnadviseMeter(IMeterObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return removeItem(m_meterObservers, observer);
}

int32_t LocalMixerApi::End()
{
    std::lock_guard lock(m_mutex);
    m_metering = false;
    return kOk;
}

int32_t LocalMixerApi::Begin()
{
    std::lock_guard lock(m_mutex);
    m_metering = true;
    return kOk;
}

int32_t LocalMixerApi::SendCommand(int32_t code, const uint8_t *bytes, uint32_t length)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_model.isPlugged())
            return kErrNoDevice;
        switch (code) {
        case kCmdStoreCompleted:
        case kCmdRequestVersions:
        case kCmdResync:
            break;
        case kCmdIdentify:
            if (!bytes || length == 0)
                return kErrInvalidArg;
            m_identification.assign(reinterpret_cast<const char *>(bytes),
                                    strnlen(reinterpret_cast<const char *>(bytes), length));
            break;
        case kCmdOpenSession:
            m_identification.clear();
            m_metering = false;
            break;
        default:
            return kErrInvalidArg;
        }
        m_commands.push_back(code);
    }
    if (code == kCmdStoreCompleted)
        notifyStatus(kStatusStoreCompleted, nullptr, 0);
    else if (code == kCmdRequestVersions)
        sendVersions();
    return kOk;
}

int32_t LocalMixerApi::AdviseStatus(IStatusObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return addUnique(m_statusObservers, observer);
}

int32_t LocalMixerApi::UnadviseStatus(IStatusObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return removeItem(m_statusObservers, observer);
}

int32_t LocalMixerApi::GetSampleRate(int32_t *hz)
{
    if (!hz)
        return kErrInvalidArg;
    std::lock_guard lock(m_mutex);
    *hz = m_model.sampleRate();
    return kOk;
}

int32_t LocalMixerApi::IsDeviceMissing()
{
    std::lock_guard lock(m_mutex);
    return m_model.isPlugged() ? 0 : 1;
}

// --- device side ---

void LocalMixerApi::unplug()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_model.isPlugged())
            return;
        m_model.setPlugged(false);
    }
    notifyStatus(kStatusConnection, nullptr, 0);
}

void LocalMixerApi::plug()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_model.isPlugged())
            return;
        m_model.setPlugged(true);
    }
    notifyStatus(kStatusConnection, nullptr, 1);
}

int32_t LocalMixerApi::setRate(int32_t hz)
{
    std::vector<ParamChange> changes;
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        changed = m_model.sampleRate() != hz;
        const int32_t status = m_model.setSampleRate(hz, &changes);
        if (status < 0)
            return status;
    }
    notifyParams(changes);
    if (changed)
        notifyStatus(kStatusSampleRate, nullptr, hz);
    return kOk;
}

int32_t LocalMixerApi::setPhantom(int group, bool on)
{
    std::vector<ParamChange> changes;
    {
        std::lock_guard lock(m_mutex);
        const int32_t status = m_model.setPhantom(group, on, &changes);
        if (status < 0)
            return status;
    }
    notifyParams(changes);
    return kOk;
}

int32_t LocalMixerApi::setSignal(int channel, TestSignal signal)
{
    std::lock_guard lock(m_mutex);
    return m_model.setSignal(channel, signal);
}

void LocalMixerApi::setAttachFault(bool on)
{
    std::lock_guard lock(m_mutex);
    m_model.setAttachFault(on);
}

bool LocalMixerApi::pumpMeters(double dtSeconds)
{
    MeterFrame frame{};
    std::vector<ParamChange> changes;
    std::vector<IMeterObserver *> observers;
    {
        std::lock_guard lock(m_mutex);
        if (!m_metering || !m_model.isPlugged())
            return false;
        m_model.nextMeterFrame(dtSeconds, &frame);
        changes = m_model.takeDeviceChanges();
        observers = m_meterObservers;
    }
    for (IMeterObserver *observer : observers) {
        if (stillAdvised(observer))
            observer->Notify(frame.data(), static_cast<int32_t>(frame.size()));
    }
    notifyParams(changes);
    return true;
}

bool LocalMixerApi::isMetering() const
{
    std::lock_guard lock(m_mutex);
    return m_metering;
}

std::vector<int32_t> LocalMixerApi::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void LocalMixerApi::clearCommands()
{
    std::lock_guard lock(m_mutex);
    m_commands.clear();
}

std::string LocalMixerApi::identification() const
{
    std::lock_guard lock(m_mutex);
    return m_identification;
}

} // namespace kxvdev

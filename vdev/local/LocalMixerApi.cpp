/*
 * Answers the driver calls against a device model held in the same object. A typical writing call
 * checks its arguments, takes m_mutex, lets the model make the change and collect the resulting
 * ParamChange list, drops the lock and then reports that list through notifyParams. Reports wait
 * until the lock is gone because observers run on the calling thread and may call straight back
 * in, where a second lock of the non-recursive mutex would hang. m_mutex guards the model, the
 * metering flag, the command list and the identification, while the observer registry relies on
 * its own lock.
 */
#include "LocalMixerApi.h"

#include "ApiText.h"
#include "ParamAnswers.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace kxvdev {

using namespace kxdriver;
using kxapi::ApiText;
using kxapi::ParamAnswers;

namespace {

// Texts and blocks handed out: what taskMemFree frees while no component is loaded.
void *localAlloc(size_t size)
{
    // malloc(0) may return null, so one byte is asked for instead; a null result then means only
    // that memory ran out.
    return std::malloc(size ? size : 1);
}

} // namespace

// The new object starts with a count of one, which belongs to the caller and is given back through
// Release().
LocalMixerApi *LocalMixerApi::create()
{
    return new LocalMixerApi();
}

// --- reference counting ---

int32_t LocalMixerApi::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return kErrInvalidArg;
    // The casts matter because the object has two interface bases at different addresses. The
    // unknown interface is answered through the IMemoryApi base, so it yields the same pointer on
    // every query, whichever interface was asked.
    if (iid == kIidUnknown || iid == kIidMemoryApi) {
        *out = static_cast<IMemoryApi *>(this);
    } else if (iid == kIidDeviceApi) {
        *out = static_cast<IDeviceApi *>(this);
    } else {
        *out = nullptr;
        return kErrNoInterface;
    }
    // The pointer handed out carries its own reference, which the caller must release; the failing
    // paths above take none.
    AddRef();
    return kOk;
}

uint32_t LocalMixerApi::AddRef()
{
    return ++m_refs;
}

uint32_t LocalMixerApi::Release()
{
    // The count is kept in a local because m_refs no longer exists once the object has deleted
    // itself.
    const uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

// --- notification ---

void LocalMixerApi::notifyParams(const std::vector<ParamChange> &changes)
{
    std::u16string text;
    for (const ParamChange &c : changes) {
        // Changes nobody listens for are skipped before the text is built, which spares the
        // formatting when a snapshot alters many parameters.
        if (!m_observers.hasParamObservers(c.id, c.channel))
            continue;
        const bool hasText = ParamAnswers::reportText(c.id, c.channel, c.value, &text);
        // The text pointer refers to the buffer reused by the next round, so it holds only during
        // this call. Observers get null when the parameter has no report text.
        m_observers.notifyParam(c.id, c.channel, c.value, hasText ? text.c_str() : nullptr);
    }
}

// The three strings are copied under the lock and converted afterwards. The pointer array refers
// to locals, so observers must copy what they want to keep.
void LocalMixerApi::sendVersions()
{
    std::array<std::string, 3> versions;
    {
        std::lock_guard lock(m_mutex);
        versions = m_model.firmwareVersions();
    }
    const std::u16string boot = ApiText::toUtf16(versions[0]);
    const std::u16string main = ApiText::toUtf16(versions[1]);
    const std::u16string sub = ApiText::toUtf16(versions[2]);
    const char16_t *const texts[3] = {boot.c_str(), main.c_str(), sub.c_str()};
    m_observers.notifyStatus(kStatusVersions, texts, 0);
}

// --- IMemoryApi ---

int32_t LocalMixerApi::Initialize()
{
    return kOk;
}

int32_t LocalMixerApi::GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t)
{
    // A negative status is a refusal and ends the call before the model is touched; the other
    // checked calls follow the same convention.
    if (const int32_t status = ParamAnswers::checkRead(id, channel, value); status < 0)
        return status;
    std::lock_guard lock(m_mutex);
    return m_model.get(id, channel, value);
}

int32_t LocalMixerApi::SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                                int32_t, int32_t notify)
{
    int32_t status = ParamAnswers::checkWrite(id, channel, value);
    if (status < 0)
        return status;
    std::vector<ParamChange> changes;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.set(id, channel, value, option, &changes);
    }
    // With notify at zero the change is still made but stays silent. The list is filled by the
    // model, so one write can report several parameters.
    if (notify)
        notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag)
{
    return ParamAnswers::range(id, min, max, flag);
}

int32_t LocalMixerApi::GetParamDefault(uint16_t id, int32_t *value, int32_t *flag, uint16_t channel)
{
    return ParamAnswers::defaultValue(id, value, flag, channel);
}

int32_t LocalMixerApi::ParamToText(uint16_t id, uint16_t channel, int32_t value, char16_t **text)
{
    return ParamAnswers::toText(id, channel, value, text, localAlloc);
}

int32_t LocalMixerApi::TextToParam(uint16_t id, uint16_t channel, const char16_t *text,
                                   int32_t *value)
{
    return ParamAnswers::fromText(id, channel, text, value);
}

// The outputs are cleared before anything can fail, so a caller that passed valid pointers finds
// null and zero after an error. On success the caller owns the block and has to free it.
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
    // The copy is made after the lock is released, since bytes is already a private picture of the
    // state.
    auto *copy = static_cast<uint8_t *>(localAlloc(bytes.size()));
    if (!copy)
        return kErrFail;
    std::memcpy(copy, bytes.data(), bytes.size());
    *block = copy;
    *size = static_cast<uint32_t>(bytes.size());
    return kOk;
}

int32_t LocalMixerApi::SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify)
{
    if (const int32_t status = ParamAnswers::checkSnapshot(block); status < 0)
        return status;
    std::vector<ParamChange> changes;
    int32_t status;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.applySnapshot(block, size, &changes);
    }
    // Parameter reports go out before the completion status, so an observer that waits for the
    // completion has already seen the new values. A failed apply reports nothing, even if notify
    // is set.
    if (status >= 0 && notify) {
        notifyParams(changes);
        m_observers.notifyStatus(kStatusStoreCompleted, nullptr, 0);
    }
    return status;
}

int32_t LocalMixerApi::AdviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    // m_mutex is not taken here: the registry does its own locking, and an observer may register
    // from inside a report.
    return m_observers.adviseParam(id, channel, observer);
}

int32_t LocalMixerApi::UnadviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    return m_observers.unadviseParam(id, channel, observer);
}

int32_t LocalMixerApi::IsUnchanged()
{
    std::lock_guard lock(m_mutex);
    // The answer is the reverse of the model's flag: 1 while nothing is marked as modified, 0
    // after a modification. ClearChanged() brings it back to 1.
    return m_model.isModified() ? 0 : 1;
}

int32_t LocalMixerApi::Attach()
{
    std::lock_guard lock(m_mutex);
    // As the daemon answers: no link to an unplugged device.
    if (!m_model.isPlugged())
        return kErrNoDevice;
    // The fault is looked at only for a plugged device, so an unplugged one answers kErrNoDevice
    // even with the fault switched on.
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
    int32_t status = ParamAnswers::checkWriteAllChannels(id, value);
    if (status < 0)
        return status;
    std::vector<ParamChange> changes;
    {
        std::lock_guard lock(m_mutex);
        status = m_model.setAllChannels(id, value, &changes);
    }
    if (notify)
        notifyParams(changes);
    return status;
}

int32_t LocalMixerApi::SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                                        int32_t notify)
{
    int32_t status = ParamAnswers::checkWriteAllMixes(baseId, channel, value);
    if (status < 0)
        return status;
    std::vector<ParamChange> changes;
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
    // Effect calls have no notify argument, so their changes are reported unconditionally;
    // ReleaseEffect does the same.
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
    return m_observers.adviseMeter(observer);
}

int32_t LocalMixerApi::UnadviseMeter(IMeterObserver *observer)
{
    return m_observers.unadviseMeter(observer);
}

int32_t LocalMixerApi::End()
{
    std::lock_guard lock(m_mutex);
    m_metering = false;
    return kOk;
}

// Only sets the flag, whether or not the device is plugged. Frames are produced by pumpMeters(),
// which tests both conditions itself.
int32_t LocalMixerApi::Begin()
{
    std::lock_guard lock(m_mutex);
    m_metering = true;
    return kOk;
}

// Runs in two stages: the state changes under the lock, then the reports without it. A command is
// added to the history only after it has been accepted, so commands() shows no refused codes and
// none sent while unplugged.
int32_t LocalMixerApi::SendCommand(int32_t code, const uint8_t *bytes, uint32_t length)
{
    if (const int32_t status = ParamAnswers::checkCommand(bytes, length); status < 0)
        return status;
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
            // strnlen stops at the first zero byte but reads no further than length, so the bytes
            // need no terminator. For example, "abc" followed by two zeros with length 5 is stored
            // as "abc".
            m_identification.assign(reinterpret_cast<const char *>(bytes),
                                    strnlen(reinterpret_cast<const char *>(bytes), length));
            break;
        case kCmdOpenSession:
            // A new session starts without an identification and with the meter stream stopped;
            // Begin() has to be called again.
            m_identification.clear();
            m_metering = false;
            break;
        default:
            return kErrInvalidArg;
        }
        m_commands.push_back(code);
    }
    if (code == kCmdStoreCompleted)
        m_observers.notifyStatus(kStatusStoreCompleted, nullptr, 0);
    else if (code == kCmdRequestVersions)
        sendVersions();
    return kOk;
}

int32_t LocalMixerApi::AdviseStatus(IStatusObserver *observer)
{
    return m_observers.adviseStatus(observer);
}

int32_t LocalMixerApi::UnadviseStatus(IStatusObserver *observer)
{
    return m_observers.unadviseStatus(observer);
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
    m_observers.notifyStatus(kStatusConnection, nullptr, 0);
}

void LocalMixerApi::plug()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_model.isPlugged())
            return;
        m_model.setPlugged(true);
    }
    m_observers.notifyStatus(kStatusConnection, nullptr, 1);
}

int32_t LocalMixerApi::setRate(int32_t hz)
{
    std::vector<ParamChange> changes;
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        // The comparison has to come before setSampleRate, which may overwrite the old rate.
        // Setting 48000 on a device already at 48000 therefore succeeds without a rate status.
        changed = m_model.sampleRate() != hz;
        const int32_t status = m_model.setSampleRate(hz, &changes);
        if (status < 0)
            return status;
    }
    // The parameters affected by the rate are reported first, so they are known by the time the
    // rate status arrives.
    notifyParams(changes);
    if (changed)
        m_observers.notifyStatus(kStatusSampleRate, nullptr, hz);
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

// The frame and the changes it caused are taken under one lock, so no other call can slip in
// between and mix its effects into them. The meter report goes out before the parameter reports.
bool LocalMixerApi::pumpMeters(double dtSeconds)
{
    MeterFrame frame{};
    std::vector<ParamChange> changes;
    {
        std::lock_guard lock(m_mutex);
        if (!m_metering || !m_model.isPlugged())
            return false;
        m_model.nextMeterFrame(dtSeconds, &frame);
        changes = m_model.takeDeviceChanges();
    }
    m_observers.notifyMeter(frame.data(), static_cast<int32_t>(frame.size()));
    notifyParams(changes);
    return true;
}

bool LocalMixerApi::isMetering() const
{
    std::lock_guard lock(m_mutex);
    return m_metering;
}

// Returns a copy, so the caller can walk the list while other threads go on sending commands.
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

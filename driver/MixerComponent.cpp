#include "MixerComponent.h"

#include "ApiText.h"
#include "DaemonLauncher.h"
#include "ParamAnswers.h"
#include "params/ParamMetadata.h"
#include "platform/RuntimeDir.h"
#include "protocol/MessageReader.h"

#include <cstdio>
#include <cstring>

// Defined with the exported functions. Memory handed to the program comes from here so that the
// program can give it back with kx460_task_free().
extern "C" void *kx460_task_alloc(size_t size);

namespace kxdriver {

using namespace kxdriver;
using namespace kxproto;
using kxapi::ApiText;
using kxapi::ParamAnswers;
using kxvdev::ParamMetadata;
using kxvdev::ParamRange;

// The link gets `this` while members declared after m_link are still uninitialised. That works
// because the receive thread starts in start(), not in the link's constructor.
MixerComponent::MixerComponent() : m_link(kxplatform::vdevSocketPath(), this) {}

MixerComponent::~MixerComponent()
{
    // Members are destroyed in reverse order, so the flags and m_notifyText, declared after
    // m_link, would be gone before the link's own destructor ran. Stopping here keeps them alive
    // for the last callbacks and reply hooks, which use this object.
    m_link.stop();
}

// --- reference counting -----------------------------------------------------

int32_t MixerComponent::QueryInterface(const Guid &iid, void **out)
{
    if (!out)
        return kErrInvalidArg;
    // The casts matter: the two interfaces are separate base subobjects, and a void pointer cannot
    // be adjusted afterwards. kIidUnknown yields the same pointer whichever interface is asked, so
    // callers can compare identities.
    if (iid == kIidMemoryApi || iid == kIidUnknown)
        *out = static_cast<IMemoryApi *>(this);
    else if (iid == kIidDeviceApi)
        *out = static_cast<IDeviceApi *>(this);
    else {
        *out = nullptr;
        return kErrNoInterface;
    }
    // The new reference belongs to the caller. The failing paths above leave the count alone.
    AddRef();
    return kOk;
}

uint32_t MixerComponent::AddRef()
{
    return m_refs.fetch_add(1) + 1;
}

uint32_t MixerComponent::Release()
{
    // The decision rests on the result of this one atomic step, not on a second read. With two
    // references released at the same time, one thread gets 1 and the other 0, so a single thread
    // sees the end.
    const uint32_t left = m_refs.fetch_sub(1) - 1;
    if (left == 0) {
        if (m_link.onLinkThread()) {
            // The receive thread cannot end itself while it runs an observer:
            // the object stays alive (and leaks) rather than being destroyed
            // under its own feet.
            std::fputs("libkx460mixer: last reference released from an observer; object kept\n",
                       stderr);
            return 0;
        }
        delete this;
    }
    // `left` is a local copy, so nothing of the deleted object is read here.
    return left;
}

// --- link -------------------------------------------------------------------

int32_t MixerComponent::Initialize()
{
    if (m_initialized.exchange(true))
        return isUp() ? kOk : kErrNoService;
    // Starting a daemon, connecting and greeting it all happen on the link's
    // thread: a service that is slow, or stopped while it holds its socket,
    // never holds up the caller (the program's user-interface thread).
    const std::string path = m_link.socketPath();
    m_link.start([this, path] {
        if (!DaemonLauncher::answers(path) && kxplatform::vdevAutostartAllowed())
            DaemonLauncher::start(path, kStartWaitMs, [this] { return m_link.stopping(); });
    });
    return kOk;
}

bool MixerComponent::isUp() const
{
    return m_link.isUp();
}

void MixerComponent::linkUp(const StateBlock &state)
{
    applyState(state, true);
    if (m_metering)
        m_link.send(MessageWriter(kBegin));
}

void MixerComponent::linkDown()
{
    // Must be taken before m_stateValid is cleared. If the device was already reported unplugged,
    // observers hear nothing new. The mirror keeps its values, so GetParam() goes on answering
    // while the link is down.
    const bool wasPresent = m_stateValid && m_plugged;
    m_stateValid = false;
    if (wasPresent)
        m_observers.notifyStatus(kStatusConnection, nullptr, 0);
}

void MixerComponent::applyState(const StateBlock &state, bool report)
{
    // Read before the members below are overwritten; it tells a device that has just appeared from
    // one that was there already.
    const bool wasPresent = m_stateValid && m_plugged;
    for (const StateEntry &e : state.entries)
        checkReported(e.id, e.channel, e.value);
    const std::vector<StateEntry> differing = m_mirror.applyState(state.entries);
    m_plugged = state.plugged;
    m_sampleRate = state.sampleRate;
    // Set last, so that after a reconnection a caller who sees it true also finds the plugged flag
    // and sample rate of this block.
    m_stateValid = true;
    if (!report)
        return;
    // Presence is announced before the values, so observers know the device is back when its
    // differing parameters arrive.
    if (!wasPresent && state.plugged)
        m_observers.notifyStatus(kStatusConnection, nullptr, 1);
    for (const StateEntry &e : differing)
        notifyParam(e.id, e.channel, e.value);
}

void MixerComponent::linkMessage(const Message &message)
{
    switch (message.type) {
    case kChanged:
        applyChanged(message);
        break;
    case kStatus:
        applyStatus(message);
        break;
    case kMeter:
        applyMeter(message);
        break;
    case kState: {
        MessageReader in(message.payload);
        StateBlock state;
        // A block that cannot be read completely is dropped and the mirror stays as it was.
        if (state.read(&in))
            applyState(state, true);
        break;
    }
    default:
        break; // a newer service may say more than this component knows
    }
}

void MixerComponent::checkReported(uint16_t id, uint16_t channel, int32_t value)
{
    ParamRange range;
    if (ParamMetadata::range(id, &range) < 0 || (value >= range.min && value <= range.max))
        return;
    std::fprintf(stderr,
                 "libkx460mixer: the device reported %d for id %u channel %u, outside %d..%d\n",
                 int(value), unsigned(id), unsigned(channel), int(range.min), int(range.max));
}

void MixerComponent::notifyParam(uint16_t id, uint16_t channel, int32_t value)
{
    // Saves building the text when nobody listens to this address.
    if (!m_observers.hasParamObservers(id, channel))
        return;
    // The text buffer is reused by the next notification. It needs no lock because changes, states
    // and reply hooks all run on the receive thread.
    const bool hasText = ParamAnswers::reportText(id, channel, value, &m_notifyText);
    m_observers.notifyParam(id, channel, value, hasText ? m_notifyText.c_str() : nullptr);
}

void MixerComponent::applyChanged(const Message &message)
{
    MessageReader in(message.payload);
    uint8_t flags = 0;
    std::vector<StateEntry> entries;
    // Everything is decoded before anything is applied, so a malformed message changes no slot.
    if (!in.getU8(&flags) || !readEntries(&in, &entries))
        return;
    for (const StateEntry &e : entries) {
        checkReported(e.id, e.channel, e.value);
        const int index = m_mirror.indexOf(e.id, e.channel);
        // An address without a slot is not stored, but observers can still hear of it below.
        if (index >= 0)
            m_mirror.confirm(index, e.value);
        // The quiet flag silences only the observers; the mirror has been updated by now.
        if (!(flags & kChangedQuiet))
            notifyParam(e.id, e.channel, e.value);
    }
}

void MixerComponent::applyStatus(const Message &message)
{
    MessageReader in(message.payload);
    int32_t kind = 0, value = 0;
    uint32_t count = 0;
    if (!in.getI32(&kind) || !in.getI32(&value) || !in.getU32(&count) || count > 16)
        return;
    std::u16string texts[3];
    const char16_t *pointers[3] = {nullptr, nullptr, nullptr};
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t present = 0;
        std::string utf8;
        if (!in.getU8(&present) || !in.getText(&utf8))
            return;
        // Texts past the third are still read but not kept: with a count of 5, all five are
        // decoded and three stored. An absent text leaves its pointer null, and each string is
        // assigned at most once, so the pointers stay valid until the call below.
        if (i < 3 && present) {
            texts[i] = ApiText::toUtf16(utf8);
            pointers[i] = texts[i].c_str();
        }
    }
    if (kind == kStatusConnection) {
        const bool plugged = value != 0;
        // A connection status that repeats the known state ends here and is not passed on.
        if (plugged == m_plugged.load())
            return;
        m_plugged = plugged;
    } else if (kind == kStatusSampleRate) {
        m_sampleRate = value;
    }
    // No count is passed along, so null entries mark missing texts. Other kinds get no texts, even
    // if the message carried some.
    m_observers.notifyStatus(kind, kind == kStatusVersions ? pointers : nullptr, value);
}

void MixerComponent::applyMeter(const Message &message)
{
    MessageReader in(message.payload);
    uint32_t count = 0;
    if (!in.getU32(&count) || count > 1024 || in.remaining() < size_t(count) * 4)
        return;
    uint32_t words[1024];
    for (uint32_t i = 0; i < count; ++i)
        in.getU32(&words[i]);
    m_observers.notifyMeter(words, int32_t(count));
}

// --- parameters ---------------------------------------------------------------

int32_t MixerComponent::GetParam(uint16_t id, uint16_t channel, int32_t *value, int32_t)
{
    if (const int32_t status = ParamAnswers::checkRead(id, channel, value); status < 0)
        return status;
    // The link is not consulted: the answer is the mirror's value, including a write the device
    // has not answered yet.
    const int index = m_mirror.indexOf(id, channel);
    if (index < 0)
        return kErrUnknownAddress;
    *value = m_mirror.value(index);
    return kOk;
}

void MixerComponent::reconcile(const std::vector<int> &indexes)
{
    for (int index : indexes) {
        // True means the slot did not keep the written value, so observers get the device's one. A
        // write that held is not reported from here.
        if (m_mirror.endWrite(index))
            notifyParam(m_mirror.idAt(index), m_mirror.channelAt(index), m_mirror.confirmed(index));
    }
}

int32_t MixerComponent::write(const MessageWriter &request, std::vector<int> indexes, int32_t value)
{
    if (!m_link.isUp())
        return kErrNoService;
    // Has to precede send(): the reply hook may run on the receive thread before send() even
    // returns, and its endWrite() would then come before beginWrite(). Each slot begun here is
    // ended once, by the hook if the request was accepted, or below if it was refused.
    for (int index : indexes)
        m_mirror.beginWrite(index, value);
    // The device's answer comes back on the receive thread: a refusal (or a
    // link that closes first) rolls the slots back and reports them there.
    const int32_t status = m_link.send(request, [this, indexes](int32_t) { reconcile(indexes); });
    if (status < 0) {
        // Never sent: undo quietly, the caller learns it from the status.
        for (int index : indexes)
            m_mirror.endWrite(index);
    }
    // kOk means queued, not accepted by the device.
    return status;
}

int32_t MixerComponent::SetParam(uint16_t id, uint16_t channel, int32_t value, uint16_t option,
                                 int32_t, int32_t notify)
{
    if (const int32_t status = ParamAnswers::checkWrite(id, channel, value); status < 0)
        return status;
    const int index = m_mirror.indexOf(id, channel);
    if (index < 0)
        return kErrUnknownAddress;
    MessageWriter request(kSet);
    // The order and widths of these fields are the message's layout. Any non-zero `notify` is sent
    // as 1.
    request.putU16(id).putU16(channel).putI32(value).putU16(option).putU8(notify ? 1 : 0);
    return write(request, {index}, value);
}

int32_t MixerComponent::SetParamAllChannels(uint16_t id, int32_t value, int32_t notify)
{
    if (const int32_t status = ParamAnswers::checkWriteAllChannels(id, value); status < 0)
        return status;
    // One request covers all channels, but each slot of the id is marked, so that a refusal rolls
    // back every one of them.
    const std::vector<int> indexes = m_mirror.indexesOfId(id);
    if (indexes.empty())
        return kErrUnknownAddress;
    MessageWriter request(kSetAllChannels);
    request.putU16(id).putI32(value).putU8(notify ? 1 : 0);
    return write(request, indexes, value);
}

int32_t MixerComponent::SetParamAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                                         int32_t notify)
{
    if (const int32_t status = ParamAnswers::checkWriteAllMixes(baseId, channel, value); status < 0)
        return status;
    std::vector<int> indexes;
    // The mixes lie on consecutive ids: a baseId of 100 covers 100 to 103. If one has no slot, the
    // call fails before any slot or the device is touched.
    for (uint16_t k = 0; k < 4; ++k) {
        const int index = m_mirror.indexOf(uint16_t(baseId + k), channel);
        if (index < 0)
            return kErrUnknownAddress;
        indexes.push_back(index);
    }
    MessageWriter request(kSetAllMixes);
    request.putU16(baseId).putU16(channel).putI32(value).putU8(notify ? 1 : 0);
    return write(request, indexes, value);
}

int32_t MixerComponent::GetParamRange(uint16_t id, int32_t *min, int32_t *max, int32_t *flag)
{
    return ParamAnswers::range(id, min, max, flag);
}

int32_t MixerComponent::GetParamDefault(uint16_t id, int32_t *value, int32_t *flag,
                                        uint16_t channel)
{
    return ParamAnswers::defaultValue(id, value, flag, channel);
}

int32_t MixerComponent::ParamToText(uint16_t id, uint16_t channel, int32_t value, char16_t **text)
{
    // The allocator is passed in so that the returned text can be released with kx460_task_free().
    return ParamAnswers::toText(id, channel, value, text, kx460_task_alloc);
}

int32_t MixerComponent::TextToParam(uint16_t id, uint16_t channel, const char16_t *text,
                                    int32_t *value)
{
    return ParamAnswers::fromText(id, channel, text, value);
}

int32_t MixerComponent::AdviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    return m_observers.adviseParam(id, channel, observer);
}

int32_t MixerComponent::UnadviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    return m_observers.unadviseParam(id, channel, observer);
}

// --- requests answered by the device ------------------------------------------

int32_t MixerComponent::simpleCall(uint8_t type)
{
    return m_link.call(MessageWriter(type)).status;
}

int32_t MixerComponent::GetSnapshot(uint8_t **block, uint32_t *size, int32_t)
{
    if (!block || !size)
        return kErrInvalidArg;
    *block = nullptr;
    *size = 0;
    const auto reply = m_link.call(MessageWriter(kGetSnapshot));
    if (reply.status < 0)
        return reply.status;
    // A reply that holds no byte field ends as kErrFail, with the outputs already cleared above.
    MessageReader in(reply.payload);
    std::vector<uint8_t> bytes;
    if (!in.getBytes(&bytes))
        return kErrFail;
    *block = static_cast<uint8_t *>(kx460_task_alloc(bytes.empty() ? 1 : bytes.size()));
    if (!*block)
        return kErrFail;
    // An empty snapshot still returns a non-null block, with size 0; the copy is skipped because
    // data() may then be null.
    if (!bytes.empty())
        std::memcpy(*block, bytes.data(), bytes.size());
    *size = uint32_t(bytes.size());
    return kOk;
}

int32_t MixerComponent::SetSnapshot(const uint8_t *block, uint32_t size, int32_t notify)
{
    if (const int32_t status = ParamAnswers::checkSnapshot(block); status < 0)
        return status;
    // Leaves room within kMaxBody for the other fields of the message, and is tested before the
    // block is copied.
    if (size > kMaxBody - 64)
        return kErrInvalidArg;
    MessageWriter request(kSetSnapshot);
    request.putBytes(block, size).putU8(notify ? 1 : 0);
    // The changes it causes reach the mirror before the reply does.
    return m_link.call(request).status;
}

int32_t MixerComponent::IsUnchanged()
{
    const int32_t status = simpleCall(kIsModified);
    if (status < 0)
        return status;
    // The device answers the opposite question, so the result is inverted: 0 becomes 1 and a
    // positive status becomes 0. Errors were returned above unchanged.
    return status == 0 ? 1 : 0;
}

int32_t MixerComponent::ClearChanged()
{
    return simpleCall(kClearModified);
}

int32_t MixerComponent::Attach()
{
    return simpleCall(kAttach);
}

int32_t MixerComponent::QueryCount()
{
    if (!m_link.isUp()) {
        // Only prompts an attempt and does not wait for it; a later call can find the link up.
        m_link.reconnectNow();
        return kErrNoService;
    }
    return simpleCall(kQueryCount);
}

int32_t MixerComponent::QueryState()
{
    return (m_link.isUp() && m_stateValid) ? 1 : 0;
}

int32_t MixerComponent::AssignEffect(int32_t effectType, uint16_t channel, int32_t insertPosition)
{
    MessageWriter request(kAssignEffect);
    request.putI32(effectType).putU16(channel).putI32(insertPosition);
    return m_link.call(request).status;
}

int32_t MixerComponent::ReleaseEffect(int32_t effectType, uint16_t channel)
{
    MessageWriter request(kReleaseEffect);
    request.putI32(effectType).putU16(channel);
    return m_link.call(request).status;
}

int32_t MixerComponent::IsEffectUnavailable(int32_t effectType, uint16_t channel)
{
    MessageWriter request(kEffectUnavailable);
    request.putI32(effectType).putU16(channel);
    const int32_t status = m_link.call(request).status;
    // Exactly 0 counts as available; errors and positive answers both give 1.
    return status == 0 ? 0 : 1; // without an answer nothing can be assigned
}

// --- IDeviceApi ---------------------------------------------------------------

int32_t MixerComponent::AdviseMeter(IMeterObserver *observer)
{
    return m_observers.adviseMeter(observer);
}

int32_t MixerComponent::UnadviseMeter(IMeterObserver *observer)
{
    return m_observers.unadviseMeter(observer);
}

int32_t MixerComponent::Begin()
{
    // Stays set even if send() fails, so a Begin() made while the link is down takes effect in the
    // next linkUp().
    m_metering = true; // also resumed after a reconnection
    return m_link.send(MessageWriter(kBegin));
}

int32_t MixerComponent::End()
{
    // Cleared whatever send() returns, so a reconnection does not resume the meters after End().
    m_metering = false;
    return m_link.send(MessageWriter(kEnd));
}

int32_t MixerComponent::SendCommand(int32_t code, const uint8_t *bytes, uint32_t length)
{
    if (const int32_t status = ParamAnswers::checkCommand(bytes, length); status < 0)
        return status;
    MessageWriter request(kCommand);
    request.putI32(code).putBytes(bytes, length);
    const int32_t status = m_link.call(request).status;
    // Once this command has succeeded, linkUp() no longer resumes metering until Begin() is called
    // again. A failed command leaves the flag alone.
    if (status >= 0 && code == kCmdOpenSession)
        m_metering = false;
    return status;
}

int32_t MixerComponent::AdviseStatus(IStatusObserver *observer)
{
    return m_observers.adviseStatus(observer);
}

int32_t MixerComponent::UnadviseStatus(IStatusObserver *observer)
{
    return m_observers.unadviseStatus(observer);
}

int32_t MixerComponent::GetSampleRate(int32_t *hz)
{
    if (!hz)
        return kErrInvalidArg;
    *hz = m_sampleRate;
    // The rate is written in either case: without a valid state it is the last one reported, or
    // the initial 48000, and the status tells the caller so.
    return m_stateValid ? kOk : kErrNoService;
}

int32_t MixerComponent::IsDeviceMissing()
{
    // All three must hold. A running service with the device unplugged gives 1, and so does a link
    // whose state has not been applied yet.
    return (m_link.isUp() && m_stateValid && m_plugged) ? 0 : 1;
}

} // namespace kxdriver

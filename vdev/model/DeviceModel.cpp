/*
 * Holds the virtual device's state: parameter memory, sample rate, plug and fault flags, test
 * signals and meter engine. Driver-side writes are checked first, then stored while their changes
 * gather in a local list, which commit() turns into the modified flag and the caller's report.
 * Rate and phantom changes made at the hardware skip the plug check and commit(). Changes caused
 * by metering wait in a list of their own until takeDeviceChanges() fetches them. No method takes
 * a lock, so threads sharing a model must serialize their calls.
 */
#include "DeviceModel.h"

#include "BlockCodec.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "EffectPool.h"
#include "ParamTable.h"
#include "ParamText.h"
#include "SnapshotCodec.h"
#include "params/ParamMetadata.h"

#include <cmath>

namespace kxvdev {

using namespace kxdriver;

namespace {

constexpr BlockCodec::Magic kStateMagic = {'K', 'X', 'S', 'T'};
// Raise this whenever the payload layout in saveState() changes: unwrap() refuses a block of
// another version, so an old file is rejected instead of misread.
constexpr uint16_t kStateVersion = 1;

// Shared by setSampleRate() and loadState(), so a file cannot bring in a rate that the setter
// would refuse.
bool validRate(int32_t hz)
{
    return hz == 44100 || hz == 48000 || hz == 88200 || hz == 96000;
}

bool validSignal(const TestSignal &s)
{
    const bool kindOk = s.kind == SignalKind::Off || s.kind == SignalKind::Sine
        || s.kind == SignalKind::Noise || s.kind == SignalKind::Program;
    return kindOk && std::isfinite(s.peakDbfs) && s.peakDbfs >= -200.0 && s.peakDbfs <= 40.0;
}

} // namespace

DeviceModel::DeviceModel() = default;

// --- metadata ---

bool DeviceModel::exists(uint16_t id, uint16_t channel)
{
    return ParamMetadata::exists(id, channel);
}

bool DeviceModel::isReadOnly(uint16_t id)
{
    return ParamMetadata::isReadOnly(id);
}

int32_t DeviceModel::range(uint16_t id, ParamRange *out)
{
    return ParamMetadata::range(id, out);
}

int32_t DeviceModel::defaultValue(uint16_t id, uint16_t channel, int32_t *out)
{
    return ParamMetadata::defaultValue(id, channel, out);
}

int32_t DeviceModel::toText(uint16_t id, uint16_t channel, int32_t value, std::string *utf8)
{
    return ParamMetadata::toText(id, channel, value, utf8);
}

int32_t DeviceModel::fromText(uint16_t id, uint16_t channel, std::string_view utf8, int32_t *out)
{
    return ParamMetadata::fromText(id, channel, utf8, out);
}

const std::vector<ParamAddress> &DeviceModel::allAddresses()
{
    return ParamMetadata::allAddresses();
}

// --- parameter memory ---

int32_t DeviceModel::get(uint16_t id, uint16_t channel, int32_t *value) const
{
    // The address is checked before the pointer, so an unknown address wins over a null value.
    // Reading does not need the device to be plugged.
    if (!ParamTable::exists(id, channel))
        return kErrUnknownAddress;
    if (!value)
        return kErrInvalidArg;
    *value = m_params.value(id, channel);
    return kOk;
}

int32_t DeviceModel::checkWrite(uint16_t id, uint16_t channel, int32_t value) const
{
    // Must come first: the range test below dereferences info(id), which is only done for an
    // address known to exist.
    if (!ParamTable::exists(id, channel))
        return kErrUnknownAddress;
    if (isReadOnly(id))
        return kErrReadOnly;
    if (!ParamTable::inRange(*ParamTable::info(id), value))
        return kErrOutOfRange;
    // Tested last, so a bad address, a read-only id or an out-of-range value gets the same error
    // whether or not the device is plugged.
    if (!m_plugged)
        return kErrNoDevice;
    return kOk;
}

void DeviceModel::commit(std::vector<ParamChange> &&local, std::vector<ParamChange> *changes)
{
    // An empty list means the call changed nothing, so the modified flag stays as it was.
    if (local.empty())
        return;
    m_modified = true;
    // Appends, so a caller can gather the changes of several calls in one list. With a null list
    // the flag above is still set.
    if (changes)
        changes->insert(changes->end(), local.begin(), local.end());
}

int32_t DeviceModel::set(uint16_t id, uint16_t channel, int32_t value, uint16_t /*option*/,
                         std::vector<ParamChange> *changes)
{
    if (const int32_t status = checkWrite(id, channel, value); status != kOk)
        return status;
    // A list of its own is needed because the caller's may be null or already hold entries, and
    // neither would show whether this call changed anything.
    std::vector<ParamChange> local;
    m_params.store(id, channel, value, &local);
    commit(std::move(local), changes);
    return kOk;
}

int32_t DeviceModel::setAllChannels(uint16_t id, int32_t value, std::vector<ParamChange> *changes)
{
    // Checking channel 0 covers the rest: the read-only, range and plug tests do not look at the
    // channel, and the loop stays below the parameter's own channel count.
    if (const int32_t status = checkWrite(id, 0, value); status != kOk)
        return status;
    std::vector<ParamChange> local;
    for (uint16_t ch = 0; ch < ParamTable::info(id)->channels; ++ch)
        m_params.store(id, ch, value, &local);
    commit(std::move(local), changes);
    return kOk;
}

int32_t DeviceModel::setAllMixes(uint16_t baseId, uint16_t channel, int32_t value,
                                 std::vector<ParamChange> *changes)
{
    if (!ParamTable::isMixBlockBase(baseId))
        return kErrUnknownAddress;
    // All four ids, baseId to baseId + 3, are checked before the first store, so a refused call
    // leaves no mix half written.
    for (uint16_t k = 0; k < 4; ++k) {
        if (const int32_t status = checkWrite(static_cast<uint16_t>(baseId + k), channel, value);
            status != kOk)
            return status;
    }
    std::vector<ParamChange> local;
    for (uint16_t k = 0; k < 4; ++k)
        m_params.store(static_cast<uint16_t>(baseId + k), channel, value, &local);
    commit(std::move(local), changes);
    return kOk;
}

// --- effect units ---

int32_t DeviceModel::assignEffect(int32_t type, uint16_t channel, int32_t insertPosition,
                                  std::vector<ParamChange> *changes)
{
    if (!m_plugged)
        return kErrNoDevice;
    std::vector<ParamChange> local;
    const int32_t status =
        EffectPool::assign(m_params, m_sampleRate, type, channel, insertPosition, &local);
    // Committed whatever the status, so any change the pool did list is flagged and reported even
    // when the call returns an error.
    commit(std::move(local), changes);
    return status;
}

int32_t DeviceModel::releaseEffect(int32_t type, uint16_t channel,
                                   std::vector<ParamChange> *changes)
{
    if (!m_plugged)
        return kErrNoDevice;
    if (type < 0)
        return kErrInvalidArg;
    std::vector<ParamChange> local;
    // The unit is found by channel alone; the type only has to be non-negative.
    const int32_t status = EffectPool::release(m_params, channel, &local);
    commit(std::move(local), changes);
    return status;
}

bool DeviceModel::effectUnavailable(int32_t type, uint16_t channel) const
{
    return EffectPool::unavailable(m_params, m_sampleRate, type, channel);
}

int DeviceModel::effectUnitCount() const
{
    return EffectPool::unitCount(m_sampleRate);
}

// --- snapshots ---

std::vector<uint8_t> DeviceModel::snapshot() const
{
    return SnapshotCodec::encode(m_params);
}

int32_t DeviceModel::applySnapshot(const uint8_t *block, size_t size,
                                   std::vector<ParamChange> *changes)
{
    if (!m_plugged)
        return kErrNoDevice;
    // Decoding into a copy keeps the live memory untouched when the block is corrupt.
    ParamMemory decoded = m_params;
    if (!SnapshotCodec::decode(block, size, &decoded))
        return kErrCorrupt;
    // The snapshot may use more units than the current rate offers. Releasing them in the copy,
    // before the comparison below, means the caller sees only the final values; hence no change
    // list here.
    EffectPool::releaseBeyond(decoded, effectUnitCount(), nullptr);
    // Report in address order, only what differs.
    std::vector<ParamChange> local;
    for (const ParamAddress &a : ParamMemory::snapshotAddresses())
        m_params.store(a.id, a.channel, decoded.value(a.id, a.channel), &local);
    commit(std::move(local), changes);
    return kOk;
}

// --- modified flag ---

bool DeviceModel::isModified() const
{
    return m_modified;
}

void DeviceModel::clearModified()
{
    m_modified = false;
}

// --- device side ---

bool DeviceModel::isPlugged() const
{
    return m_plugged;
}

void DeviceModel::setPlugged(bool plugged)
{
    m_plugged = plugged;
}

int32_t DeviceModel::sampleRate() const
{
    return m_sampleRate;
}

int32_t DeviceModel::setSampleRate(int32_t hz, std::vector<ParamChange> *changes)
{
    if (!validRate(hz))
        return kErrOutOfRange;
    // Set before the release, because effectUnitCount() reads m_sampleRate and must give the count
    // for the new rate.
    m_sampleRate = hz;
    EffectPool::releaseBeyond(m_params, effectUnitCount(), changes);
    return kOk;
}

int32_t DeviceModel::setPhantom(int group, bool on, std::vector<ParamChange> *changes)
{
    if (group < 0 || group >= ParamTable::kPhantomGroups)
        return kErrUnknownAddress;
    m_params.store(81, static_cast<uint16_t>(group), on ? 1 : 0, changes);
    return kOk;
}

int32_t DeviceModel::setAtDevice(uint16_t id, uint16_t channel, int32_t value,
                                 std::vector<ParamChange> *changes)
{
    if (id != 81)
        return set(id, channel, value, 0, changes);
    // Without this test a value such as 2 would be taken as "on" by the conversion below.
    if (value != 0 && value != 1)
        return kErrOutOfRange;
    return setPhantom(channel, value != 0, changes);
}

int DeviceModel::signalIndex(int channel)
{
    // As an argument -1 selects the DAW source; as a result -1 means there is no such channel. So
    // -1 gives kDawSource, 0 gives 0, and -2 gives -1.
    if (channel == -1)
        return MeterEngine::kDawSource;
    if (channel < 0 || channel >= ParamTable::kInputChannels)
        return -1;
    return channel;
}

int32_t DeviceModel::setSignal(int channel, TestSignal signal)
{
    const int index = signalIndex(channel);
    if (index < 0)
        return kErrUnknownAddress;
    if (!validSignal(signal))
        return kErrOutOfRange;
    m_signals[static_cast<size_t>(index)] = signal;
    return kOk;
}

TestSignal DeviceModel::signal(int channel) const
{
    const int index = signalIndex(channel);
    return index < 0 ? TestSignal{} : m_signals[static_cast<size_t>(index)];
}

bool DeviceModel::attachFault() const
{
    return m_attachFault;
}

void DeviceModel::setAttachFault(bool on)
{
    m_attachFault = on;
}

std::array<std::string, 3> DeviceModel::firmwareVersions() const
{
    return {"V1.02", "V1.10", "V1.03"};
}

// --- meters ---

void DeviceModel::nextMeterFrame(double dtSeconds, MeterFrame *frame)
{
    MeterFrame scratch;
    std::vector<ParamChange> changes;
    // A null frame still advances the meters and collects the parameter changes; only the levels
    // are dropped.
    m_meters.next(dtSeconds, effectUnitCount(), m_params, m_signals, frame ? frame : &scratch,
                  &changes);
    // Keeps one entry per address with its newest value: if a parameter goes to 3 and then 5
    // before the list is fetched, one entry with 5 remains, in its first position. The list
    // therefore cannot grow with the number of frames.
    for (const ParamChange &c : changes) {
        bool merged = false;
        for (ParamChange &pending : m_deviceChanges) {
            if (pending.id == c.id && pending.channel == c.channel) {
                pending.value = c.value;
                merged = true;
                break;
            }
        }
        if (!merged)
            m_deviceChanges.push_back(c);
    }
}

std::vector<ParamChange> DeviceModel::takeDeviceChanges()
{
    std::vector<ParamChange> out;
    // The swap empties the pending list, so each change is handed out once.
    out.swap(m_deviceChanges);
    return out;
}

// --- whole state ---

std::vector<uint8_t> DeviceModel::saveState() const
{
    ByteWriter w;
    const auto &addresses = ParamMemory::addresses();
    // The count and the addresses are stored with the values so that loadState() can tell a file
    // written for a different parameter table.
    w.u32(static_cast<uint32_t>(addresses.size()));
    for (const ParamAddress &a : addresses) {
        w.u16(a.id);
        w.u16(a.channel);
        w.i32(m_params.value(a.id, a.channel));
    }
    w.u32(static_cast<uint32_t>(m_sampleRate));
    w.u8(m_plugged ? 1 : 0);
    w.u8(m_attachFault ? 1 : 0);
    w.u8(m_modified ? 1 : 0);
    for (const TestSignal &s : m_signals) {
        w.u8(static_cast<uint8_t>(s.kind));
        // Levels are kept in hundredths of a dB: -18.5 is written as -1850 and read back as -18.5,
        // while -18.504 also becomes -1850.
        w.i32(static_cast<int32_t>(std::lround(s.peakDbfs * 100.0)));
    }
    return BlockCodec::wrap(kStateMagic, kStateVersion, w.data());
}

// Parses and checks everything into locals and assigns the members only at the end, so a false
// return leaves the model as it was. The fields must be read in exactly the order saveState()
// writes them.
bool DeviceModel::loadState(const uint8_t *data, size_t size)
{
    const auto payload = BlockCodec::unwrap(kStateMagic, kStateVersion, data, size);
    if (!payload)
        return false;
    ByteReader r(payload->data(), payload->size());
    const auto &addresses = ParamMemory::addresses();
    uint32_t count = 0;
    if (!r.u32(&count) || count != addresses.size())
        return false;
    ParamMemory params;
    for (const ParamAddress &expected : addresses) {
        uint16_t id = 0, channel = 0;
        int32_t value = 0;
        if (!r.u16(&id) || !r.u16(&channel) || !r.i32(&value))
            return false;
        // The address is compared first, so info(id) is only dereferenced for an id from the
        // table.
        if (id != expected.id || channel != expected.channel
            || !ParamTable::inRange(*ParamTable::info(id), value))
            return false;
        params.store(id, channel, value, nullptr);
    }
    uint32_t rate = 0;
    uint8_t plugged = 0, fault = 0, modified = 0;
    if (!r.u32(&rate) || !r.u8(&plugged) || !r.u8(&fault) || !r.u8(&modified))
        return false;
    if (!validRate(static_cast<int32_t>(rate)) || plugged > 1 || fault > 1 || modified > 1)
        return false;
    // Uses the rate from the file, since m_sampleRate still holds the old one; a file with effect
    // assignments that do not fit that rate is refused.
    if (!EffectPool::consistent(params, EffectPool::unitCount(static_cast<int32_t>(rate))))
        return false;
    std::array<TestSignal, MeterEngine::kSources> signals{};
    for (TestSignal &s : signals) {
        uint8_t kind = 0;
        int32_t centiDb = 0;
        // The kind is checked as a number before it is cast to the enum.
        if (!r.u8(&kind) || !r.i32(&centiDb) || kind > static_cast<uint8_t>(SignalKind::Program))
            return false;
        s = {static_cast<SignalKind>(kind), centiDb / 100.0};
        // Applies the same limits as setSignal(): a stored 5000 would be 50 dB, above the limit of
        // 40, and fails the load.
        if (!validSignal(s))
            return false;
    }
    // Leftover bytes mean the payload is not the expected layout, even if its checksum was right.
    if (!r.atEnd())
        return false;

    m_params = std::move(params);
    m_sampleRate = static_cast<int32_t>(rate);
    m_plugged = plugged != 0;
    m_attachFault = fault != 0;
    m_modified = modified != 0;
    m_signals = signals;
    // Meter history and unfetched changes belong to the replaced state, so both start afresh. The
    // load itself reports no parameter changes.
    m_meters = MeterEngine();
    m_deviceChanges.clear();
    return true;
}

} // namespace kxvdev

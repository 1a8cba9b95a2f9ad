#include "DeviceModel.h"

// First cut: the whole API compiles; behaviour follows in the next commits.

namespace kxvdev {

using namespace kxdriver;

DeviceModel::DeviceModel() = default;

bool DeviceModel::exists(uint16_t, uint16_t) { return false; }
int32_t DeviceModel::range(uint16_t, ParamRange *) { return kErrUnknownAddress; }
int32_t DeviceModel::defaultValue(uint16_t, uint16_t, int32_t *) { return kErrUnknownAddress; }
int32_t DeviceModel::toText(uint16_t, uint16_t, int32_t, std::string *) { return kErrUnknownAddress; }
int32_t DeviceModel::fromText(uint16_t, uint16_t, std::string_view, int32_t *) { return kErrUnknownAddress; }
const std::vector<ParamAddress> &DeviceModel::allAddresses()
{
    static const std::vector<ParamAddress> kNone;
    return kNone;
}
int32_t DeviceModel::get(uint16_t, uint16_t, int32_t *) const { return kErrUnknownAddress; }
int32_t DeviceModel::set(uint16_t, uint16_t, int32_t, uint16_t, std::vector<ParamChange> *) { return kErrUnknownAddress; }
int32_t DeviceModel::setAllChannels(uint16_t, int32_t, std::vector<ParamChange> *) { return kErrUnknownAddress; }
int32_t DeviceModel::setAllMixes(uint16_t, uint16_t, int32_t, std::vector<ParamChange> *) { return kErrUnknownAddress; }
int32_t DeviceModel::assignEffect(int32_t, uint16_t, int32_t, std::vector<ParamChange> *) { return kErrNoResource; }
int32_t DeviceModel::releaseEffect(int32_t, uint16_t, std::vector<ParamChange> *) { return kErrFail; }
bool DeviceModel::effectUnavailable(int32_t, uint16_t) const { return true; }
int DeviceModel::effectUnitCount() const { return 8; }
std::vector<uint8_t> DeviceModel::snapshot() const { return {}; }
int32_t DeviceModel::applySnapshot(const uint8_t *, size_t, std::vector<ParamChange> *) { return kErrCorrupt; }
bool DeviceModel::isModified() const { return false; }
void DeviceModel::clearModified() {}
bool DeviceModel::isPlugged() const { return true; }
void DeviceModel::setPlugged(bool) {}
int32_t DeviceModel::sampleRate() const { return 48000; }
int32_t DeviceModel::setSampleRate(int32_t, std::vector<ParamChange> *) { return kErrFail; }
int32_t DeviceModel::setPhantom(int, bool, std::vector<ParamChange> *) { return kErrFail; }
int32_t DeviceModel::setSignal(int, TestSignal) { return kErrFail; }
TestSignal DeviceModel::signal(int) const { return {}; }
bool DeviceModel::attachFault() const { return false; }
void DeviceModel::setAttachFault(bool) {}
std::array<std::string, 3> DeviceModel::firmwareVersions() const { return {"V1.02", "V1.10", "V1.03"}; }
void DeviceModel::nextMeterFrame(double, MeterFrame *frame)
{
    if (frame)
        frame->fill(0);
}
std::vector<uint8_t> DeviceModel::saveState() const { return {}; }
bool DeviceModel::loadState(const uint8_t *, size_t) { return false; }

} // namespace kxvdev

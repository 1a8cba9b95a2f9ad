/*
 * Answers questions about a parameter address by looking the id up in ParamTable and, for texts,
 * passing the entry found there to ParamText. The checks run in one order: unknown address, then
 * null output, then, for toText, the value's range, so a bad address is reported even when the
 * other arguments are bad too. No device state is involved; the two address lists are derived from
 * the table on first request and then kept.
 */
#include "params/ParamMetadata.h"

#include "ParamTable.h"
#include "ParamText.h"
#include "device/DriverTypes.h"

namespace kxvdev {

using namespace kxdriver;

namespace {

std::vector<ParamAddress> listAddresses(bool snapshotOnly)
{
    std::vector<ParamAddress> list;
    for (uint16_t id = 0; id < ParamTable::kIdLimit; ++id) {
        const ParamInfo *info = ParamTable::info(id);
        if (!info || (snapshotOnly && !info->inSnapshot))
            continue;
        for (uint16_t ch = 0; ch < info->channels; ++ch)
            list.push_back({id, ch});
    }
    return list;
}

} // namespace

bool ParamMetadata::exists(uint16_t id, uint16_t channel)
{
    return ParamTable::exists(id, channel);
}

bool ParamMetadata::isReadOnly(uint16_t id)
{
    const ParamInfo *info = ParamTable::info(id);
    // The patches are plain entries in the table, so they are refused here by id. An unknown id
    // also gives false; use exists() to tell the two apart.
    return info && (info->readOnly || id == kPrePatchId || id == kPostPatchId);
}

int32_t ParamMetadata::range(uint16_t id, ParamRange *out)
{
    const ParamInfo *info = ParamTable::info(id);
    if (!info)
        return kErrUnknownAddress;
    if (!out)
        return kErrInvalidArg;
    *out = {info->min, info->max, info->choices};
    return kOk;
}

int32_t ParamMetadata::defaultValue(uint16_t id, uint16_t channel, int32_t *out)
{
    if (!ParamTable::exists(id, channel))
        return kErrUnknownAddress;
    if (!out)
        return kErrInvalidArg;
    *out = ParamTable::info(id)->defaultValue;
    return kOk;
}

int32_t ParamMetadata::toText(uint16_t id, uint16_t channel, int32_t value, std::string *utf8)
{
    if (!ParamTable::exists(id, channel))
        return kErrUnknownAddress;
    if (!utf8)
        return kErrInvalidArg;
    const ParamInfo &info = *ParamTable::info(id);
    // ParamText::toText indexes its choice arrays without a check: reverb type 3 would read past
    // the three names.
    if (!ParamTable::inRange(info, value))
        return kErrOutOfRange;
    *utf8 = ParamText::toText(info, value);
    return kOk;
}

int32_t ParamMetadata::fromText(uint16_t id, uint16_t channel, std::string_view utf8, int32_t *out)
{
    if (!ParamTable::exists(id, channel))
        return kErrUnknownAddress;
    if (!out)
        return kErrInvalidArg;
    return ParamText::fromText(*ParamTable::info(id), utf8, out);
}

const std::vector<ParamAddress> &ParamMetadata::allAddresses()
{
    // Built once on the first call; the returned reference stays valid until program exit.
    static const std::vector<ParamAddress> kAll = listAddresses(false);
    return kAll;
}

const std::vector<ParamAddress> &ParamMetadata::snapshotAddresses()
{
    static const std::vector<ParamAddress> kSnapshot = listAddresses(true);
    return kSnapshot;
}

} // namespace kxvdev

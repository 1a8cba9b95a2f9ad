/*
 * Derives both id lists from one contiguous id range, so the stored list follows the full one.
 */
#include "ChannelStripParams.h"

#include "device/EffectParamIds.h"

using namespace kxdriver;

// Saved presets carry this id: changing a byte would separate them from the effect.
Quellmar::FUID ChannelStripParams::classId()
{
    return Quellmar::FUID::fromBytes({0x6B, 0x2E, 0x41, 0xD0, 0x91, 0x7C, 0x4A, 0x3F, 0xA8, 0x52,
                                      0x19, 0xE4, 0xC7, 0x0B, 0x66, 0x01});
}

QList<uint16_t> ChannelStripParams::ids()
{
    QList<uint16_t> all;
    for (uint16_t id = kChStripFirstId; id <= kChStripLastId; ++id)
        all.append(id);
    return all;
}

QList<uint16_t> ChannelStripParams::storedIds()
{
    QList<uint16_t> stored = ids();
    stored.removeAll(kChStripGainReduction);
    return stored;
}

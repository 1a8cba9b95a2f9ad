#pragma once

#include "effects/FUID.h"

#include <QList>

#include <cstdint>

// The parameters the channel-strip effect edits (the unit block 200..221)
// and the class its presets are saved under: shared by the plug-in and the
// factory preset generator.
namespace ChannelStripParams {

Quellmar::FUID classId();
// Every parameter of a unit.
QList<uint16_t> ids();
// What a preset holds: every parameter but the gain-reduction meter, which
// is the device's measurement, not a setting.
QList<uint16_t> storedIds();

} // namespace ChannelStripParams

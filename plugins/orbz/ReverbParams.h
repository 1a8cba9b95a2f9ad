#pragma once

#include <QList>

#include <cstdint>

// The parameters an ORB-Z reverb edits: the reverb time (mixer id 106, which
// the master section's TIME knob shows too) and the reverb block 300..307,
// all on channel 0. A preset holds every one of them.
namespace ReverbParams {

inline constexpr uint16_t kTime = 106;

QList<uint16_t> ids();

} // namespace ReverbParams

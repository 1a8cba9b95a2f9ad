#pragma once

#include <QString>

// The store of the editor family (organisation "Varnak", application
// "RU Daviza"). Every read opens the store anew, so a change made outside the
// program takes effect at the next read.
namespace FamilySettings {

// "useDriver": 1 unless set otherwise; a value of the wrong type reads as 0.
int useDriver();

// The arbitration name prefix: $KX460_DEVICE_PREFIX when set and not empty,
// else "DevicePrefix" from the store, else "com.varnak.kx460".
QString devicePrefix();

} // namespace FamilySettings

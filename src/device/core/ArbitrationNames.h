#pragma once

#include <string>

// The names of the three objects by which the programs of the editor family
// share the device. All begin with the family's prefix (FamilySettings).
namespace ArbitrationNames {

// Held by the program that uses the device.
inline std::string token(const std::string &prefix)
{
    return prefix + ".async";
}
// Set by a program that wants the device.
inline std::string requestEvent(const std::string &prefix)
{
    return prefix + ".event";
}
// Releases the holder's wait while it gives the device up.
inline std::string acknowledgementEvent(const std::string &prefix)
{
    return prefix + ".asyncevt";
}

// The prefix currently configured, as an 8-bit string.
std::string currentPrefix();

} // namespace ArbitrationNames

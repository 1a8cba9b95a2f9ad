#pragma once

// The names of the reverb types 0..2, as the reverb window and its plug-ins
// title them and as their factory preset folders are named; null for others.
inline const char *reverbTypeName(int reverbType)
{
    static const char *const kNames[] = {"ORB-Z Hall", "ORB-Z Room", "ORB-Z Plate"};
    return reverbType >= 0 && reverbType < 3 ? kNames[reverbType] : nullptr;
}

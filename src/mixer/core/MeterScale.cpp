/*
 * Turns a level word into a count of reached thresholds, and that count into picture rows for the
 * bar and the peak marker. ledCount() comes first; levelRows() and peakRows() take its result and
 * must be given the same type. Type 1 picks the small scale, any other value the large one.
 */
#include "mixer/MeterScale.h"

#include <algorithm>
#include <array>

namespace {

// LED n lights when the word is at least the n-th value (kept as a table).
// clang-format off
constexpr std::array<quint16, 37> kSmallScale = {
    2026, 2435, 2845, 3255, 3562, 3869, 4176, 4483, 4688, 4893, 5098, 5302, 5507,
    5712, 5865, 6019, 6173, 6326, 6429, 6531, 6633, 6736, 6838, 6941, 7043, 7145,
    7247, 7350, 7453, 7555, 7657, 7760, 7862, 7965, 8067, 8169, MeterScale::kOverloadThreshold};

constexpr std::array<quint16, 53> kLargeScale = {
    2026, 2435, 2845, 3050, 3255, 3459, 3664, 3869, 4022, 4176, 4329, 4483, 4637, 4790,
    4944, 5098, 5251, 5404, 5558, 5712, 5865, 6019, 6173, 6326, 6429, 6531, 6633, 6736,
    6838, 6941, 7043, 7145, 7196, 7247, 7299, 7350, 7401, 7453, 7504, 7555, 7606, 7657,
    7708, 7760, 7811, 7862, 7913, 7965, 8016, 8067, 8118, 8169, MeterScale::kOverloadThreshold};
// clang-format on

static_assert(std::is_sorted(kSmallScale.begin(), kSmallScale.end()));
// The binary search in ledCount() needs ascending thresholds.
static_assert(std::is_sorted(kLargeScale.begin(), kLargeScale.end()));

} // namespace

// The last entry is the overload threshold and no LED, hence one less than the table size.
int MeterScale::ledNumber(int type)
{
    return type == 1 ? int(kSmallScale.size()) - 1 : int(kLargeScale.size()) - 1;
}

int MeterScale::overloadRows(int type)
{
    return type == 1 ? 5 : 6;
}

int MeterScale::ledCount(quint32 word, int type)
{
    const quint16 level = quint16(word & 0xffffu);
    // upper_bound: the first threshold above the level; everything before it
    // is reached.
    if (type == 1)
        return int(std::upper_bound(kSmallScale.begin(), kSmallScale.end(), level)
                   - kSmallScale.begin());
    // On either scale 2025 gives 0, 2026 gives 1 and 2435 gives 2, since a threshold counts once
    // it is equalled.
    return int(std::upper_bound(kLargeScale.begin(), kLargeScale.end(), level)
               - kLargeScale.begin());
}

int MeterScale::levelRows(int count, int type, int height)
{
    if (count > ledNumber(type))
        return std::max(0, height);
    // A count of 3 gives 5 rows; 0 would give -1 and is raised to 0.
    return std::clamp(kLedPitch * count - 1, 0, std::max(0, height));
}

MeterScale::Peak MeterScale::peakRows(int count, int type, int height)
{
    if (count > ledNumber(type))
        return {std::max(0, height), overloadRows(type)};
    if (count <= 0)
        return {0, 0};
    // A count of 1 has only one row beneath its top, so its marker is one row high.
    return {std::min(kLedPitch * count - 1, std::max(0, height)), count >= 2 ? 2 : 1};
}

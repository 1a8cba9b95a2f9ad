#pragma once

#include <QList>
#include <QMap>

#include <cstdint>

// What the update document says about a package's relations to others.
struct PackageFlags {
    enum : uint32_t {
        kHasPackNumbers = 1, // installed together with the packages sharing a number
        kInGroup = 2,        // installed in order within each of its groups
        kManual = 4,         // cannot be installed automatically
    };

    uint32_t mask = 0;
    QList<int> packNumbers; // document order, duplicates kept
    QMap<int, int> groups;  // group number -> order within it; first order wins

    bool isManual() const { return mask & kManual; }
    bool hasPackNumbers() const { return mask & kHasPackNumbers; }
    bool isInGroups() const { return mask & kInGroup; }
    bool sharesPackNumberWith(const PackageFlags &other) const
    {
        for (int number : packNumbers)
            if (other.packNumbers.contains(number))
                return true;
        return false;
    }
};

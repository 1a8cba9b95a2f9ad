#pragma once

#include "update/PackageFlags.h"

#include <QString>

// The part of a package that travels from the update dialog's row to its
// install step.
struct PackageRecord {
    uint32_t mask = 0;
    QList<int> packNumbers;
    QMap<int, int> groups;
    bool isFirmware = false;
    QString name;

    PackageFlags flags() const { return {mask, packNumbers, groups}; }
};

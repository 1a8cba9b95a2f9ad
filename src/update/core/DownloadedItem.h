#pragma once

#include "update/PackageRecord.h"

#include <QString>

// A downloaded package that is to be unpacked and installed.
struct DownloadedItem {
    QString path;
    PackageRecord record;
};

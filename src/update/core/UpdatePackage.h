#pragma once

#include "update/PackageFlags.h"

#include <QList>
#include <QString>

// One package of the update document that is newer than what is installed.
struct UpdatePackage {
    QString version;      // "ver", or the newer parts' "verN" values joined by "/"
    QString file;         // address of the archive, chosen by language
    QString releaseNotes; // address of the release notes, may be empty
    PackageFlags flags;
    bool isFirmware = false;
    QString name;
};

// The newer packages in document order.
using UpdatePackageList = QList<UpdatePackage>;

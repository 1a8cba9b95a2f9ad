#pragma once

#include "update/InstalledVersions.h"
#include "update/UpdatePackage.h"

#include <QByteArray>
#include <QString>

// What the update document is read for: the `os` type of this build and the
// system language that picks a package's files.
struct UpdateEnvironment {
    QString osType;   // "linux64" or "linux32"
    QString language; // the system locale's name cut before its first "_"

    static UpdateEnvironment current();
};

// The packages of the update document that are newer than `installed`, in
// document order. A malformed document is read as far as the reader gets:
// packages completed before the fault stay in the list.
UpdatePackageList
parseUpdateInfo(const QByteArray &document, const InstalledVersions &installed,
                const UpdateEnvironment &environment = UpdateEnvironment::current());

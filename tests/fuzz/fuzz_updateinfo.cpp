// Fuzz harness over the update document parser: any bytes are read without
// a crash, and every package it keeps has a file and a name, and a version
// the dialog can show.

#include "update/InstalledVersions.h"
#include "update/UpdateInfoParser.h"
#include "update/VersionText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    InstalledVersions installed;
    installed[InstalledVersions::Main] = 0x01020000;
    installed[InstalledVersions::Driver] = 0x01060200;
    const UpdateEnvironment env{QStringLiteral("linux64"), QStringLiteral("ja")};
    for (const UpdatePackage &p : parseUpdateInfo(document, installed, env)) {
        if (p.file.isEmpty() || p.name.isEmpty())
            std::abort();
        if (versionText(p.version, p.isFirmware).isEmpty())
            std::abort();
    }
    return 0;
}

// Fuzz harness over archive entry handling: the input is judged as an entry
// name, then extracted as a whole archive into a fresh folder. Nothing may
// appear outside that folder, and an accepted name never leaves it.

#include "update/ArchiveEntry.h"
#include "update/Decompress.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void checkName(const QByteArray &name)
{
    const ArchiveEntry entry = ArchiveEntry::inspect(name, (3u << 8) | 20, 0100644u << 16);
    if (entry.isRefused())
        return;
    if (entry.path.isEmpty() || entry.path.startsWith(QLatin1Char('/'))
        || entry.path.contains(QChar(0)))
        std::abort();
    for (const QString &part : entry.path.split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkName(bytes.left(600));

    // One folder for the whole run, emptied before each input.
    static QTemporaryDir root;
    if (!root.isValid())
        return 0;
    QDir(root.path()).removeRecursively();
    QDir().mkpath(root.path());
    const QString archive = root.filePath(QStringLiteral("in.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    const QString destination = root.filePath(QStringLiteral("out/"));
    QDir().mkpath(destination);
    Decompress decompress;
    decompress.setLimits(200, 1 << 20);
    QStringList files;
    const bool ok = decompress.extract(archive, destination, &files);
    for (const QString &file : files)
        if (!file.startsWith(destination))
            std::abort();
    if (!ok && !files.isEmpty())
        std::abort();
    const QStringList beside =
        QDir(root.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (beside != QStringList({QStringLiteral("in.zip"), QStringLiteral("out")}))
        std::abort();
    return 0;
}

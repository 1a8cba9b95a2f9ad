/*
 * Unpacks a ZIP archive with minizip in two passes over its entries. extract() opens it and checks
 * the recorded entry count, then extractEntries() judges the names and declared sizes before it
 * goes back to the first entry and writes, passing each file to writeEntry(). m_allowedBytes is
 * set before the first pass and bounds both the declared total and the bytes really inflated.
 * Steps that know a specific cause set m_errorMessage; other failures get the corrupted-archive
 * text in extract().
 */
#include "update/Decompress.h"

#include "update/ArchiveEntry.h"
#include "update/FreeSpace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>

#include <limits>

namespace {

constexpr int kBufferSize = 8192;

// Closes the archive on every way out of extract(); the handle is null when opening failed.
struct Closer {
    unzFile zip;
    ~Closer()
    {
        if (zip)
            unzClose(zip);
    }
};

// The current entry's name bytes and Unix attributes.
bool currentEntry(unzFile zip, QByteArray *name, unz_file_info64 *info)
{
    // The first call asks only for the sizes, so the name buffer can be fitted before the second
    // call fills it.
    if (unzGetCurrentFileInfo64(zip, info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // The length alone causes the refusal: a declared 600 bytes becomes a 512-byte name against
    // the limit of 511, and the stored name is not read.
    if (info->size_filename > uLong(ArchiveEntry::kMaxNameBytes)) {
        name->resize(ArchiveEntry::kMaxNameBytes + 1); // refused as too long
        return true;
    }
    name->resize(qsizetype(info->size_filename));
    return unzGetCurrentFileInfo64(zip, info, name->data(), uLong(name->size()), nullptr, 0,
                                   nullptr, 0)
        == UNZ_OK;
}

} // namespace

Decompress::Decompress(QObject *parent) : QObject(parent) {}

QString Decompress::corruptedMessage(const QString &archive)
{
    return QCoreApplication::translate(
               "Decompress", "Failed to extract.\nThe file %1 is corrupted. Try to download again.")
        .arg(archive);
}

// For example, 1,000,000 bytes read as 1 MB and 1,000,001 as 2 MB.
QString Decompress::tooLargeMessage(const QString &archive, qint64 needed, qint64 allowed)
{
    // In whole megabytes, rounded up, so a refused size never reads as allowed.
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + 999999) / 1000000); };
    return QCoreApplication::translate("Decompress",
                                       "Failed to extract.\nThe files in %1 would take %2 MB, "
                                       "but only %3 MB may be written.")
        .arg(archive, megabytes(needed), megabytes(allowed));
}

QString Decompress::folderMessage()
{
    return QCoreApplication::translate("Decompress", "Could not create directory.");
}

bool Decompress::extract(const QString &archive, const QString &destination, QStringList *files)
{
    m_errorMessage.clear();
    bool ok = false;
    Closer closer{unzOpen64(QFile::encodeName(archive).constData())};
    if (closer.zip) {
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(closer.zip, &global) == UNZ_OK
            && global.number_entry <= ZPOS64_T(m_maxEntries))
            ok = extractEntries(closer.zip, archive, destination, qint64(global.number_entry),
                                files);
    }
    // A cancel that arrives after the last entry still counts as a failure. A cancelled run
    // without a message of its own gets the corrupted text too, so isCancelled() is what tells
    // them apart.
    if (!ok || m_cancelled) {
        files->clear();
        if (m_errorMessage.isEmpty())
            m_errorMessage = corruptedMessage(archive);
        return false;
    }
    return true;
}

bool Decompress::extractEntries(void *handle, const QString &archive, const QString &destination,
                                qint64 total, QStringList *files)
{
    auto zip = static_cast<unzFile>(handle);
    // When the free space is unknown the fallback makes this the plain cap.
    m_allowedBytes = qMin(m_maxBytes, FreeSpace::writableBytes(destination, m_maxBytes));

    // Every name and the declared sizes are judged first: one bad name, or
    // more data than may be written, refuses the whole archive.
    QList<ArchiveEntry> entries;
    quint64 declared = 0;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        QByteArray name;
        unz_file_info64 info{};
        if (!currentEntry(zip, &name, &info))
            return false;
        ArchiveEntry entry =
            ArchiveEntry::inspect(name, uint32_t(info.version), uint32_t(info.external_fa));
        if (entry.isRefused() || entries.size() >= m_maxEntries)
            return false;
        // The sum sticks at the maximum instead of wrapping round to a small, acceptable value.
        // ~declared is the room left: when it is 10, an entry of 11 bytes saturates the sum.
        if (entry.kind == ArchiveEntry::Kind::File)
            declared = info.uncompressed_size > ~declared ? ~quint64(0)
                                                          : declared + info.uncompressed_size;
        entries.append(entry);
    }
    // The loop above also ends on a read error, so the count shows whether the walk reached every
    // recorded entry.
    if (entries.size() != total)
        return false;
    if (declared > quint64(m_allowedBytes)) {
        m_errorMessage = tooLargeMessage(
            archive, qint64(qMin<quint64>(declared, quint64(std::numeric_limits<qint64>::max()))),
            m_allowedBytes);
        return false;
    }

    emit progress(0, int(total));
    const QDir root(destination);
    qint64 written = 0;
    int count = 0;
    // The second pass must move through the archive in step with `entries`, because each judged
    // name is paired with the current entry by order alone. The status is tested only when another
    // entry is due, so reaching the end after the last one is no failure.
    int status = unzGoToFirstFile(zip);
    for (const ArchiveEntry &entry : entries) {
        if (m_cancelled || status != UNZ_OK)
            return false;
        const QString path = destination + entry.path;
        if (entry.kind == ArchiveEntry::Kind::Folder) {
            if (!root.mkpath(entry.path)) {
                m_errorMessage = folderMessage();
                return false;
            }
        } else {
            // The archive need not list its folders: "a/b.txt" gives "a", which is made here,
            // while a bare "b.txt" gives "." and needs none.
            const QString parent = QFileInfo(entry.path).path();
            if (parent != QLatin1String(".") && !root.mkpath(parent)) {
                m_errorMessage = folderMessage();
                return false;
            }
            if (unzOpenCurrentFile(zip) != UNZ_OK)
                return false;
            files->append(path);
            const bool wrote = writeEntry(zip, path, &written);
            // A CRC that does not match shows only when the entry is closed.
            const bool closed = unzCloseCurrentFile(zip) == UNZ_OK;
            // Tested only after both steps, so the entry is closed even when writing failed. The
            // partial or damaged file is then removed.
            if (!wrote || !closed) {
                QFile::remove(path);
                return false;
            }
        }
        ++count;
        emit progress(count, int(total));
        status = unzGoToNextFile(zip);
    }
    return true;
}

bool Decompress::writeEntry(void *handle, const QString &path, qint64 *written)
{
    auto zip = static_cast<unzFile>(handle);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_errorMessage = file.errorString();
        return false;
    }
    char buffer[kBufferSize];
    for (;;) {
        const int got = unzReadCurrentFile(zip, buffer, kBufferSize);
        if (got < 0) {
            file.close();
            return false;
        }
        if (got == 0)
            break;
        *written += got;
        // `written` runs across all entries and is checked before the block reaches the disk. With
        // 10,000 bytes allowed, a second full block of 8192 makes 16,384 and is not written.
        if (*written > m_allowedBytes) {
            file.close();
            return false;
        }
        if (file.write(buffer, got) != got) {
            m_errorMessage = file.errorString();
            file.close();
            return false;
        }
    }
    file.close();
    // Closing flushes buffered data, so a full disk may show up only here.
    if (file.error() != QFile::NoError) {
        m_errorMessage = file.errorString();
        return false;
    }
    // Every file gets the execute bits, whatever mode the archive records for it.
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

/*
 * Collects content in memory and puts it in place of the target file in one step. commit() writes
 * a temporary file beside the target, flushes it, renames it over the target and then syncs the
 * folder. Until the rename the old file is untouched, and the failures before it remove the
 * temporary file. m_failurePoint makes chosen steps fail so that these paths can be exercised.
 */
#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// write() may accept only part of the data, so the loop moves on by what was taken. A result of
// zero sets no errno, hence EIO, which gives the caller something to report.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// umask() can only be read by setting it, which races with other threads that
// create files; the kernel reports it in /proc/self/status instead.
mode_t modeForNewFile()
{
    // Used when the status file cannot be read or has no valid Umask line. The value there is
    // octal: "0022" gives 0666 & ~022 = 0644.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
                break;
            }
        }
    }
    return 0666 & ~mask;
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &targetPath)
    : m_targetPath(targetPath)
    , m_buffer(&m_content)
{
    m_buffer.open(QIODevice::WriteOnly);
}

AtomicFileWriter::~AtomicFileWriter() = default;

// Returns false in every case, so that callers can record the message and leave with one return
// statement.
bool AtomicFileWriter::fail(const QString &what, int error)
{
    m_error = QStringLiteral("Cannot save \"%1\": %2 (%3)")
                  .arg(QDir::toNativeSeparators(m_targetPath), what,
                       QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

bool AtomicFileWriter::commit()
{
    if (m_committed)
        return fail(QStringLiteral("already saved"), EALREADY);
    // Set before any work, so a commit that fails cannot be repeated on the same writer either.
    m_committed = true;
    m_buffer.close();

    QFileInfo target(m_targetPath);
    // Renaming onto a symbolic link would replace the link itself, so the file it points to
    // becomes the target.
    if (target.isSymLink()) {
        const QString linked = target.symLinkTarget();
        if (!linked.isEmpty())
            target = QFileInfo(linked);
    }
    if (target.fileName().isEmpty())
        return fail(QStringLiteral("no file name"), EINVAL);
    if (target.isDir())
        return fail(QStringLiteral("a folder has that name"), EISDIR);

    // The temporary file has to be in the target's own folder, because rename() does not work
    // across file systems.
    const QString folder = target.absolutePath();
    const QByteArray folderBytes = QFile::encodeName(folder);
    const QByteArray targetBytes = QFile::encodeName(target.absoluteFilePath());
    QByteArray temporary = QFile::encodeName(folder + QLatin1Char('/') + QLatin1Char('.')
                                             + target.fileName() + QStringLiteral(".XXXXXX"));

    int fd = -1;
    if (m_failurePoint == FailurePoint::CreateTemporary) {
        errno = EACCES;
    } else {
        // mkostemp() replaces the X characters in the buffer with the name it chose, so from here
        // on temporary holds the real file name.
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    }
    if (fd < 0)
        return fail(QStringLiteral("cannot create a temporary file in \"%1\"")
                        .arg(QDir::toNativeSeparators(folder)),
                    errno);

    auto abandon = [&](const QString &what) {
        // Taken first, since close() and unlink() can overwrite errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(what, error);
    };

    // mkostemp() creates the file with mode 0600. Without this step, saving would take away access
    // that others had to the existing file; a new file gets the usual mode under the umask.
    struct stat existing {};
    const mode_t mode = (::stat(targetBytes.constData(), &existing) == 0) ? (existing.st_mode & 07777)
                                                                         : modeForNewFile();
    ::fchmod(fd, mode);

    if (m_failurePoint == FailurePoint::Write) {
        // Half the content reaches the temporary file, as on a disk that fills up.
        writeAll(fd, m_content.constData(), size_t(m_content.size() / 2));
        errno = ENOSPC;
        return abandon(QStringLiteral("write failed"));
    }
    if (!writeAll(fd, m_content.constData(), size_t(m_content.size())))
        return abandon(QStringLiteral("write failed"));

    if (m_failurePoint == FailurePoint::Sync) {
        errno = EIO;
        return abandon(QStringLiteral("flush to disk failed"));
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // empty or partial file.
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("flush to disk failed"));
    if (::close(fd) != 0) {
        // The descriptor must not be closed a second time after a failed close(), so abandon() is
        // not used from here on.
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(QStringLiteral("flush to disk failed"), error);
    }

    if (m_failurePoint == FailurePoint::Rename) {
        ::unlink(temporary.constData());
        return fail(QStringLiteral("replacing the file failed"), EXDEV);
    }
    if (::rename(temporary.constData(), targetBytes.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(QStringLiteral("replacing the file failed"), error);
    }
    // The new file is already in place, so a folder that cannot be synced does not turn the save
    // into a failure.
    syncFolder(folderBytes);
    m_error.clear();
    return true;
}

bool AtomicFileWriter::save(const QString &path, const QByteArray &data, QString *errorString)
{
    AtomicFileWriter writer(path);
    writer.write(data);
    const bool ok = writer.commit();
    if (errorString)
        *errorString = writer.errorString();
    return ok;
}

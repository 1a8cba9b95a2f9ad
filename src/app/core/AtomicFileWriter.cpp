#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// ".<name>.kxsave-" and six characters from mkostemp.
constexpr char kTemporaryInfix[] = ".kxsave-";

QString temporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QLatin1String(kTemporaryInfix);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &targetPath)
    : m_targetPath(targetPath), m_buffer(&m_content)
{
    m_buffer.open(QIODevice::WriteOnly);
}

AtomicFileWriter::~AtomicFileWriter() = default;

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
    m_committed = true;
    m_buffer.close();

    QFileInfo target(m_targetPath);
    if (target.isSymLink()) {
        const QString linked = target.symLinkTarget();
        if (!linked.isEmpty())
            target = QFileInfo(linked);
    }
    if (target.fileName().isEmpty())
        return fail(QStringLiteral("no file name"), EINVAL);
    if (target.isDir())
        return fail(QStringLiteral("a folder has that name"), EISDIR);

    removeStaleTemporaries(target.absoluteFilePath());

    const QString folder = target.absolutePath();
    const QByteArray folderBytes = QFile::encodeName(folder);
    const QByteArray targetBytes = QFile::encodeName(target.absoluteFilePath());
    const QByteArray pattern = QFile::encodeName(
        folder + QLatin1Char('/') + temporaryPrefix(target.fileName()) + QStringLiteral("XXXXXX"));
    QByteArray temporary;

    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        temporary = pattern;
        if (m_failurePoint == FailurePoint::CreateTemporary) {
            errno = EACCES;
            break;
        }
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            break;
        // Held until the temporary file is renamed or removed: it tells a
        // live save from one a crash left behind (removeStaleTemporaries). A
        // cleaner that got in between creating and locking has unlinked it.
        struct stat created {
        };
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &created) != 0
            || created.st_nlink == 0) {
            ::close(fd);
            fd = -1;
            errno = EAGAIN;
        }
    }
    if (fd < 0)
        return fail(QStringLiteral("cannot create a temporary file in \"%1\"")
                        .arg(QDir::toNativeSeparators(folder)),
                    errno);

    auto abandon = [&](const QString &what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(what, error);
    };

    struct stat existing {
    };
    const mode_t mode = (::stat(targetBytes.constData(), &existing) == 0)
        ? (existing.st_mode & 07777)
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
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("flush to disk failed"));

    if (m_failurePoint == FailurePoint::Rename) {
        errno = EXDEV;
        return abandon(QStringLiteral("replacing the file failed"));
    }
    // Renamed while still open and locked, so that a cleaner never takes it
    // for a crash's leftover; after fsync closing cannot lose data.
    if (::rename(temporary.constData(), targetBytes.constData()) != 0)
        return abandon(QStringLiteral("replacing the file failed"));
    ::close(fd);
    syncFolder(folderBytes);
    m_error.clear();
    return true;
}

QString AtomicFileWriter::temporaryNamePattern(const QString &targetFileName)
{
    return QLatin1Char('^') + QRegularExpression::escape(temporaryPrefix(targetFileName))
        + QStringLiteral("[A-Za-z0-9]{6}$");
}

int AtomicFileWriter::removeStaleTemporaries(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QRegularExpression pattern(temporaryNamePattern(target.fileName()));
    const QDir folder = target.absoluteDir();
    const QStringList candidates =
        folder.entryList({temporaryPrefix(target.fileName()) + QLatin1Char('*')},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString &name : candidates) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {
        };
        // Only this user's plain files, and only when no live save holds them.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlink(path.constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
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

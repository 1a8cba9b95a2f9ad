#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QSaveFile syncs the file but not its folder: the rename is only durable once
// the folder's entry is on disk too.
void syncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ".<name>.kxsave-" and six characters: the temporary files earlier versions
// made (QSaveFile's own are unnamed while they are written, so a crash leaves
// none of them).
constexpr char kTemporaryInfix[] = ".kxsave-";

QString temporaryPrefix(const QString &fileName)
{
    return QLatin1Char('.') + fileName + QLatin1String(kTemporaryInfix);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString &targetPath, SaveSteps &steps)
    : m_targetPath(targetPath), m_steps(steps), m_buffer(&m_content)
{
    m_buffer.open(QIODevice::WriteOnly);
}

AtomicFileWriter::~AtomicFileWriter() = default;

bool AtomicFileWriter::fail(const QString &what, const QString &detail)
{
    m_error = QStringLiteral("Cannot save \"%1\": %2 (%3)")
                  .arg(QDir::toNativeSeparators(m_targetPath), what, detail);
    return false;
}

bool AtomicFileWriter::fail(const QString &what, int error)
{
    return fail(what, qt_error_string(error));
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
    // QSaveFile keeps an existing file's permissions and gives a new one 0666
    // less the umask; a symbolic link was resolved above so the link stays.
    QSaveFile file(target.absoluteFilePath());
    file.setDirectWriteFallback(false);
    if (const QString why = m_steps.open(file); !why.isEmpty())
        return fail(QStringLiteral("cannot create a temporary file in \"%1\"")
                        .arg(QDir::toNativeSeparators(folder)),
                    why);
    // A failed step leaves the target as it was and the temporary file gone.
    if (const QString why = m_steps.write(file, m_content); !why.isEmpty()) {
        file.cancelWriting();
        return fail(QStringLiteral("write failed"), why);
    }
    if (const QString why = m_steps.sync(file); !why.isEmpty()) {
        file.cancelWriting();
        return fail(QStringLiteral("flush to disk failed"), why);
    }
    if (const QString why = m_steps.commit(file); !why.isEmpty()) {
        file.cancelWriting();
        return fail(QStringLiteral("replacing the file failed"), why);
    }
    syncFolder(folder);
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

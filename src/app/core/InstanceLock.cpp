/*
 * Decides whether this process is the first instance of its installation, using a lock file named
 * after the executable's path. acquire() takes the lock and records the process id, which
 * holderProcessId() reads back in a later start.
 */
#include "InstanceLock.h"

#include "platform/ExecutablePath.h"
#include "platform/PlatformNames.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {} // namespace

std::string InstanceLock::installationKey(const QString &executablePath)
{
    // Lower the whole path here (not only ASCII); the platform rule does the rest.
    return kxplatform::instanceLockName(QFile::encodeName(executablePath.toLower()).toStdString());
}

InstanceLock::InstanceLock(const QString &executablePath)
    : m_lock(kxplatform::instanceLockPath(installationKey(executablePath)))
{}

InstanceLock::State InstanceLock::acquire()
{
    if (!m_lock.open())
        return State::Unlocked;
    if (m_lock.tryLock()) {
        // Written only once the lock is held, so a second start cannot overwrite the holder's id.
        m_lock.replaceContent(std::to_string(::getpid()) + "\n");
        return State::First;
    }
    // EWOULDBLOCK means another holder; other errors let the program run without a lock.
    return m_lock.lastError() == EWOULDBLOCK ? State::Second : State::Unlocked;
}

qint64 InstanceLock::holderProcessId() const
{
    // An empty or non-numeric file gives 0 here.
    return QByteArray::fromStdString(kxplatform::FileLock::readContent(m_lock.path()))
        .trimmed()
        .toLongLong();
}

QString InstanceLock::lockFilePath() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_lock.path()));
}

QString InstanceLock::runningExecutablePath()
{
    return QFile::decodeName(QByteArray::fromStdString(kxplatform::executablePath()));
}

/*
 * Keeps the mutex as a lock on a file whose path is derived from the name. create() only opens the
 * file; wait() takes the lock and release() gives it back, leaving the file open for the next
 * round.
 */
#include "CPosixMutexImp.h"

#include "device/UnusableObjectWait.h"
#include "platform/PlatformNames.h"
#include "platform/RuntimeDir.h"

#include <cerrno>
#include <system_error>

bool CPosixMutexImp::create(const std::string &name)
{
    const std::string path = kxplatform::tokenLockPath(name);
    m_lock = std::make_unique<kxplatform::FileLock>(path);
    // An empty path means there is no runtime folder; it is tested first, so open() is not tried
    // on it.
    if (path.empty() || !m_lock->open()) {
        UnusableObjectWait::report(path.empty() ? "token " + name + ": no private runtime folder ("
                                           + kxplatform::runtimeDirProblem() + ")"
                                                : "token " + path + ": "
                                           + std::generic_category().message(m_lock->lastError()));
        m_lock.reset();
        return false;
    }
    return true;
}

int CPosixMutexImp::wait(int milliseconds)
{
    // Idling keeps a caller that polls in steps, such as CPJSwitcherLow with its 500 ms, from
    // spinning.
    if (!m_lock)
        return UnusableObjectWait::idle(milliseconds);
    if (m_lock->lock(std::chrono::milliseconds(milliseconds)))
        return 0;
    // Busy means the wait took its time; any other failure came at once.
    return m_lock->lastError() == EWOULDBLOCK ? 1 : UnusableObjectWait::idle(milliseconds);
}

void CPosixMutexImp::release()
{
    if (m_lock)
        m_lock->unlock();
}

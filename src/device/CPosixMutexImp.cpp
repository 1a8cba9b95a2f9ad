/*
 * Implements a named mutex on a file lock; create() must succeed before wait() can take it.
 */
#include "CPosixMutexImp.h"

#include "platform/PlatformNames.h"

bool CPosixMutexImp::create(const std::string &name)
{
    m_lock = std::make_unique<kxplatform::FileLock>(kxplatform::tokenLockPath(name));
    if (!m_lock->open()) {
        m_lock.reset();
        return false;
    }
    return true;
}

// Returns 0 when locked, 1 when the lock was not obtained, -1 without a successful create().
int CPosixMutexImp::wait(int milliseconds)
{
    if (!m_lock)
        return -1;
    return m_lock->lock(std::chrono::milliseconds(milliseconds)) ? 0 : 1;
}

void CPosixMutexImp::release()
{
    if (m_lock)
        m_lock->unlock();
}

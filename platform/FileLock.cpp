/*
 * Takes an exclusive flock on a file and lets the holder keep a short text in it. Both tryLock and
 * lock go through tryLockOnce, which opens the file on first use and tells a busy lock from a real
 * failure. Giving the lock up leaves the descriptor open for the next attempt; the destructor
 * closes it.
 */
#include "FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kxplatform {

namespace {

// flock has no time-out, so a timed wait polls. The step grows from 1 ms to
// kMaxPollStep: a released lock is noticed within a few milliseconds while an
// idle waiter costs next to nothing.
constexpr std::chrono::milliseconds kMaxPollStep{5};

} // namespace

FileLock::FileLock(std::string path) : m_path(std::move(path)) {}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // also drops the lock
}

bool FileLock::open()
{
    if (m_fd >= 0)
        return true;
    do {
        // The mode counts only when the file is created; O_NOFOLLOW makes the call fail when the
        // last part of the path is a symbolic link.
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

bool FileLock::tryLockOnce(bool &busy)
{
    busy = false;
    if (m_locked)
        return true;
    if (m_fd < 0 && !open())
        return false;
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        m_lastError = errno;
        // Another holder is the one failure that waiting can cure; lock() gives up at once on the
        // rest.
        busy = (errno == EWOULDBLOCK);
        return false;
    }
}

bool FileLock::tryLock()
{
    bool busy = false;
    return tryLockOnce(busy);
}

bool FileLock::lock(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const bool unlimited = timeout.count() < 0;
    // A zero timeout still gets one attempt, because the deadline is looked at only after a busy
    // answer.
    const Clock::time_point deadline =
        Clock::now() + (unlimited ? Clock::duration::zero() : timeout);
    std::chrono::milliseconds step{1};
    for (;;) {
        bool busy = false;
        if (tryLockOnce(busy))
            return true;
        if (!busy)
            return false;
        const Clock::time_point now = Clock::now();
        if (!unlimited && now >= deadline)
            return false;
        Clock::duration pause = step;
        // The last sleep is cut to the time left and followed by one more attempt: with 10 ms the
        // pauses are about 1, 2, 4 and 3 ms.
        if (!unlimited)
            pause = std::min<Clock::duration>(pause, deadline - now);
        std::this_thread::sleep_for(pause);
        step = std::min(step * 2, kMaxPollStep);
    }
}

void FileLock::unlock()
{
    if (!m_locked)
        return;
    ::flock(m_fd, LOCK_UN);
    m_locked = false;
}

bool FileLock::replaceContent(const std::string &text)
{
    if (!m_locked)
        return false;
    // Emptied first, so that a shorter text leaves no tail of the old one behind.
    if (::ftruncate(m_fd, 0) != 0) {
        m_lastError = errno;
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(m_fd, text.data() + done, text.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_lastError = errno;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string FileLock::readContent(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The size is tested before the append, so at most 4096 + 256 = 4352 bytes come back; a
        // read error ends the loop with what was read so far.
        if (n <= 0 || text.size() > 4096)
            break;
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return text;
}

} // namespace kxplatform

#pragma once

#include <chrono>
#include <string>

namespace kxplatform {

// An exclusive advisory lock on a file (flock). The lock belongs to the open file
// description, so it is freed when the holder closes it or dies, even by SIGKILL.
// The file is opened close-on-exec: a child started by the holder must not keep
// the lock alive after the holder is gone. Two FileLock objects on the same path
// exclude each other, also inside one process. Not thread-safe: one thread uses
// one object at a time.
class FileLock
{
public:
    explicit FileLock(std::string path);
    ~FileLock();

    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Creates the file if needed (mode 0600) and opens it; true when open.
    bool open();
    bool isOpen() const { return m_fd >= 0; }

    // Takes the lock without waiting; true when this object holds it afterwards.
    bool tryLock();
    // Waits up to `timeout` for the lock (a negative timeout waits without limit).
    bool lock(std::chrono::milliseconds timeout);
    void unlock();
    bool isLocked() const { return m_locked; }

    // Replaces the file's content (for instance the holder's process id) while
    // the lock is held. Readers use readContent() without taking the lock.
    bool replaceContent(const std::string &text);
    static std::string readContent(const std::string &path);

    const std::string &path() const { return m_path; }
    // errno of the last failed operation (EWOULDBLOCK when the lock was busy).
    int lastError() const { return m_lastError; }

private:
    bool tryLockOnce(bool &busy);

    std::string m_path;
    int m_fd = -1;
    bool m_locked = false;
    int m_lastError = 0;
};

} // namespace kxplatform

#pragma once

#include <memory>
#include <string>

class CMutexImp;

// A named mutex shared with other processes; forwards to its system
// implementation. A holder that ends without releasing frees it.
class CPJMutex
{
public:
    CPJMutex();
    ~CPJMutex();

    CPJMutex(const CPJMutex &) = delete;
    CPJMutex &operator=(const CPJMutex &) = delete;

    // Closes a held mutex first; creates or opens the named mutex, not owned.
    bool create(const std::string &name);
    // 0 when this thread obtained it within `milliseconds` (negative: no limit),
    // nonzero on time-out or failure.
    int wait(int milliseconds);
    void release();

private:
    std::unique_ptr<CMutexImp> m_imp;
};

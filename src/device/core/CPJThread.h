#pragma once

#include "device/CThreadImp.h"

#include <memory>

// A thread running routine(context); forwards to its system implementation.
class CPJThread
{
public:
    using Routine = CThreadImp::Routine;

    CPJThread();
    ~CPJThread();

    CPJThread(const CPJThread &) = delete;
    CPJThread &operator=(const CPJThread &) = delete;

    // Closes a held thread first.
    bool start(Routine routine, void *context);
    // Forgets the thread, after it ended.
    void close();

private:
    std::unique_ptr<CThreadImp> m_imp;
};

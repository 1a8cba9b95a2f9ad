#pragma once

// The system side of CPJThread.
class CThreadImp
{
public:
    using Routine = void (*)(void *context);

    virtual ~CThreadImp() = default;
    virtual bool start(Routine routine, void *context) = 0;
    // Forgets the thread; waits for it to end if it still runs.
    virtual void close() = 0;
};

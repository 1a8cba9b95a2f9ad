#pragma once

#include <string>

// The system side of CPJMutex: a named cross-process mutex that is freed when
// its holder ends.
class CMutexImp
{
public:
    virtual ~CMutexImp() = default;
    virtual bool create(const std::string &name) = 0;
    // 0 when obtained within `milliseconds` (negative: no limit), else nonzero.
    virtual int wait(int milliseconds) = 0;
    virtual void release() = 0;
};

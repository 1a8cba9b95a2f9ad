#pragma once

#include <string>

// The system side of CPJEvent: a named cross-process event.
class CEventImp
{
public:
    virtual ~CEventImp() = default;
    virtual bool create(const std::string &name, bool manualReset) = 0;
    virtual void set() = 0;
    virtual void reset() = 0;
    // 0 when signalled within `milliseconds` (negative: no limit), else nonzero.
    virtual int wait(int milliseconds) = 0;
};

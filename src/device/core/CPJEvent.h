#pragma once

#include <memory>
#include <string>

class CEventImp;

// A named event shared with other processes; forwards to its system
// implementation. Auto-reset: a wait that succeeds consumes the set.
class CPJEvent
{
public:
    CPJEvent();
    ~CPJEvent();

    CPJEvent(const CPJEvent &) = delete;
    CPJEvent &operator=(const CPJEvent &) = delete;

    // Closes a held event first; creates or opens the named event, not set.
    bool create(const std::string &name, bool manualReset);
    void set();
    void reset();
    // 0 when set within `milliseconds` (negative: no limit), nonzero on time-out
    // or failure.
    int wait(int milliseconds);

private:
    std::unique_ptr<CEventImp> m_imp;
};

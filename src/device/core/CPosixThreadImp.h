/*
 * Holds at most one std::thread at a time, which close() joins or detaches.
 */
#pragma once

#include "device/CThreadImp.h"

#include <thread>

class CPosixThreadImp : public CThreadImp
{
public:
    ~CPosixThreadImp() override;
    bool start(Routine routine, void *context) override;
    void close() override;

private:
    std::thread m_thread;
};

#pragma once

#include "device/CMutexImp.h"
#include "platform/FileLock.h"

#include <memory>

// A named mutex as a lock file in the user's runtime folder
// (kxplatform::FileLock): the system frees it when the holder dies.
class CPosixMutexImp : public CMutexImp
{
public:
    bool create(const std::string &name) override;
    int wait(int milliseconds) override;
    void release() override;

private:
    std::unique_ptr<kxplatform::FileLock> m_lock;
};

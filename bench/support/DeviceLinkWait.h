#pragma once

#include "device/IMemoryApi.h"

#include <QThread>

// Initialize() of the driver component only starts the link; the device
// answers on the link's thread. Waits until it has (QueryState() != 0), at
// most `timeoutMs`; whether it did.
inline bool waitForDeviceLink(kxdriver::IMemoryApi *memory, int timeoutMs = 5000)
{
    for (int waited = 0; memory && memory->QueryState() == 0 && waited < timeoutMs; waited += 10)
        QThread::msleep(10);
    return memory && memory->QueryState() != 0;
}

/*
 * Creates the component's memory interface through one loader shared by the whole process,
 * initialises it, asks it for the device interface, then waits for the link.
 */
#include "DriverClient.h"

#include "device/DriverLoader.h"

#include <QTest>
#include <QtGlobal>

#include <climits>

namespace {
kxdriver::DriverLoader &loader()
{
    static kxdriver::DriverLoader instance;
    return instance;
}
} // namespace

DriverClient::DriverClient(int linkWaitMs)
{
    m_memory = DriverRef<kxdriver::IMemoryApi>::adopt(loader().createMemoryApi());
    if (!m_memory) {
        qWarning("driver component not available: %s", qPrintable(loader().errorString()));
        return;
    }
    m_initStatus = m_memory->Initialize();
    void *device = nullptr;
    // Asked for even when Initialize() failed, so isValid() can hold beside a failed status;
    // callers check both.
    if (m_memory->QueryInterface(kxdriver::kIidDeviceApi, &device) >= 0)
        m_device =
            DriverRef<kxdriver::IDeviceApi>::adopt(static_cast<kxdriver::IDeviceApi *>(device));
    // A failure from Initialize() skips the wait and keeps its own code.
    if (m_initStatus >= 0
        && !QTest::qWaitFor([this] { return m_memory->QueryState() != 0; }, linkWaitMs))
        m_initStatus = kxdriver::kErrNoService;
}

int32_t DriverClient::value(uint16_t id, uint16_t channel) const
{
    int32_t v = 0;
    if (!m_memory || m_memory->GetParam(id, channel, &v, 0) < 0)
        return INT32_MIN;
    return v;
}

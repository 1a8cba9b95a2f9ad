#pragma once

#include "device/IMemObserver.h"
#include "device/IMeterObserver.h"
#include "device/IStatusObserver.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace kxapi {

// The program's observers, by kind, for the driver component and the
// in-process device alike. Advising checks the observer and the address;
// advising one observer twice keeps it once. The notify* calls hold the
// registry's lock while they call out, so an Unadvise* on another thread
// waits for a running Notify to return: once it returns, the program may
// delete the observer. An observer may unadvise itself (or others) from
// inside its Notify; observers removed during a notification are not called
// afterwards.
class ObserverRegistry
{
public:
    int32_t adviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer);
    int32_t unadviseParam(uint16_t id, uint16_t channel, kxdriver::IMemObserver *observer);
    int32_t adviseMeter(kxdriver::IMeterObserver *observer);
    int32_t unadviseMeter(kxdriver::IMeterObserver *observer);
    int32_t adviseStatus(kxdriver::IStatusObserver *observer);
    int32_t unadviseStatus(kxdriver::IStatusObserver *observer);

    bool hasParamObservers(uint16_t id, uint16_t channel);
    void notifyParam(uint16_t id, uint16_t channel, int32_t value, const char16_t *text);
    void notifyMeter(const uint32_t *values, int32_t count);
    void notifyStatus(int32_t kind, const void *data, int32_t value);

private:
    static uint32_t key(uint16_t id, uint16_t channel) { return (uint32_t(id) << 16) | channel; }

    std::recursive_mutex m_mutex;
    std::unordered_map<uint32_t, std::vector<kxdriver::IMemObserver *>> m_params;
    std::vector<kxdriver::IMeterObserver *> m_meters;
    std::vector<kxdriver::IStatusObserver *> m_status;
};

} // namespace kxapi

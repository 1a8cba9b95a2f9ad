/*
 * Keeps lists of observer pointers, one per parameter address and one each for meters and status,
 * and calls them when a value changes hands. Every public call takes the same mutex, which is
 * recursive so that a callback may come back into the registry on its own thread. Notifications
 * walk a copy of the list and look each observer up in the live list just before calling it. The
 * registry stores bare pointers and does not delete them.
 */
#include "ObserverRegistry.h"

#include "params/ParamMetadata.h"

#include <algorithm>

namespace kxapi {

using namespace kxdriver;

namespace {

// An observer advised again stays advised once: kFalse says it already was.
template <typename T>
int32_t addUnique(std::vector<T *> &list, T *observer)
{
    if (!observer)
        return kErrInvalidArg;
    if (std::find(list.begin(), list.end(), observer) != list.end())
        return kFalse;
    list.push_back(observer);
    return kOk;
}

template <typename T>
int32_t removeOne(std::vector<T *> &list, T *observer)
{
    const auto it = std::find(list.begin(), list.end(), observer);
    if (!observer || it == list.end())
        return kErrInvalidArg;
    list.erase(it);
    return kOk;
}

template <typename T>
bool contains(const std::vector<T *> &list, T *observer)
{
    return std::find(list.begin(), list.end(), observer) != list.end();
}

} // namespace

int32_t ObserverRegistry::adviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    if (!observer)
        return kErrInvalidArg;
    // Checked before the map is touched, because indexing it below creates an entry, and an entry
    // must mean that somebody is advised.
    if (!kxvdev::ParamMetadata::exists(id, channel))
        return kErrUnknownAddress;
    std::lock_guard lock(m_mutex);
    return addUnique(m_params[key(id, channel)], observer);
}

int32_t ObserverRegistry::unadviseParam(uint16_t id, uint16_t channel, IMemObserver *observer)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_params.find(key(id, channel));
    if (it == m_params.end())
        return kErrInvalidArg;
    const int32_t status = removeOne(it->second, observer);
    // The entry goes with its last observer, since hasParamObservers() only tests whether the key
    // is present.
    if (it->second.empty())
        m_params.erase(it);
    return status;
}

int32_t ObserverRegistry::adviseMeter(IMeterObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return addUnique(m_meters, observer);
}

int32_t ObserverRegistry::unadviseMeter(IMeterObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return removeOne(m_meters, observer);
}

int32_t ObserverRegistry::adviseStatus(IStatusObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return addUnique(m_status, observer);
}

int32_t ObserverRegistry::unadviseStatus(IStatusObserver *observer)
{
    std::lock_guard lock(m_mutex);
    return removeOne(m_status, observer);
}

bool ObserverRegistry::hasParamObservers(uint16_t id, uint16_t channel)
{
    std::lock_guard lock(m_mutex);
    return m_params.count(key(id, channel)) != 0;
}

void ObserverRegistry::notifyParam(uint16_t id, uint16_t channel, int32_t value,
                                   const char16_t *text)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_params.find(key(id, channel));
    if (it == m_params.end())
        return;
    // A copy, because a callback may grow or shrink the list, or erase the whole entry and leave
    // the iterator dangling. An observer advised during the loop is first called at the next
    // notification.
    const std::vector<IMemObserver *> snapshot = it->second;
    for (IMemObserver *observer : snapshot) {
        // Looked up afresh each round: if A and B are advised and A's callback removes both, the
        // entry is gone and B is skipped.
        const auto now = m_params.find(key(id, channel));
        if (now != m_params.end() && contains(now->second, observer))
            observer->Notify(id, channel, value, text);
    }
}

void ObserverRegistry::notifyMeter(const uint32_t *values, int32_t count)
{
    std::lock_guard lock(m_mutex);
    const std::vector<IMeterObserver *> snapshot = m_meters;
    for (IMeterObserver *observer : snapshot) {
        if (contains(m_meters, observer))
            observer->Notify(values, count);
    }
}

void ObserverRegistry::notifyStatus(int32_t kind, const void *data, int32_t value)
{
    std::lock_guard lock(m_mutex);
    // Copied for the same reason as in notifyParam(), but the live list is a member that outlasts
    // its observers, so checking it needs no map lookup.
    const std::vector<IStatusObserver *> snapshot = m_status;
    for (IStatusObserver *observer : snapshot) {
        if (contains(m_status, observer))
            observer->Notify(kind, data, value);
    }
}

} // namespace kxapi

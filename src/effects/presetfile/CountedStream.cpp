/*
 * Gives the streams their shared lifetime and interface lookup, and turns a seek mode into the
 * position it counts from.
 */
#include "effects/CountedStream.h"

namespace Quellmar::Plx {

tresult CountedStream::queryInterface(const FUID &interfaceId, void **object)
{
    if (interfaceId == FUnknown::iid || interfaceId == IBStream::iid) {
        // The pointer handed out carries a reference of its own, which the receiver must release.
        addRef();
        *object = static_cast<IBStream *>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

uint32_t CountedStream::addRef()
{
    return ++m_refCount;
}

uint32_t CountedStream::release()
{
    // The new count is kept in a local, because m_refCount is gone once the object is deleted.
    const uint32_t left = --m_refCount;
    if (left == 0)
        delete this;
    return left;
}

bool CountedStream::seekOrigin(int32_t mode, int64_t current, int64_t end, int64_t *origin)
{
    switch (mode) {
    case kSeekSet:
        *origin = 0;
        return true;
    case kSeekCur:
        *origin = current;
        return true;
    case kSeekEnd:
        *origin = end;
        return true;
    default:
        return false;
    }
}

} // namespace Quellmar::Plx

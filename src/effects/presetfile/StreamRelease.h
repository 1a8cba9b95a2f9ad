#pragma once

#include "effects/FUnknown.h"

namespace Quellmar {

// Releases one reference at the end of a scope.
class StreamRelease
{
public:
    explicit StreamRelease(FUnknown *object) : m_object(object) {}
    ~StreamRelease()
    {
        if (m_object)
            m_object->release();
    }
    StreamRelease(const StreamRelease &) = delete;
    StreamRelease &operator=(const StreamRelease &) = delete;

private:
    FUnknown *m_object;
};

} // namespace Quellmar

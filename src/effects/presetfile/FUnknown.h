#pragma once

#include "effects/FUID.h"

#include <cstdint>

namespace Quellmar {

// Result codes of the stream and component interfaces.
using tresult = int32_t;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultFalse = 1; // incomplete
inline constexpr tresult kNoInterface = tresult(0x80004002u);
inline constexpr tresult kNotImplemented = tresult(0x80004001u);
inline constexpr tresult kInternalError = tresult(0x8000FFFFu);

// The reference-counted base of the preset interfaces.
class FUnknown
{
public:
    static const FUID iid;

    // Answers kResultOk and a referenced pointer for an interface the object
    // has, else kNoInterface and a null pointer.
    virtual tresult queryInterface(const FUID &interfaceId, void **object) = 0;
    virtual uint32_t addRef() = 0;
    virtual uint32_t release() = 0;

protected:
    virtual ~FUnknown() = default;
};

} // namespace Quellmar

#pragma once

#include <cstdint>

// The value the host passes to every IKXEffect::createView. A plug-in built
// against another host boundary sees a different value and makes no view.
inline constexpr uint32_t kKXEffectHostConstant = 0x4B584658; // "KXFX"

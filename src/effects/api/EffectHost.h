#pragma once

#include <cstdint>

// The value the host passes to every IKXEffect::createView. A plug-in built
// against another host boundary sees a different value and makes no view.
inline constexpr uint32_t kKXEffectHostConstant = 0x4B584658; // "KXFX"

// The sampling rate a plug-in starts from and the host hands when the device
// has not told its own: the driver's default.
inline constexpr int kKXEffectDefaultSampleRate = 48000;

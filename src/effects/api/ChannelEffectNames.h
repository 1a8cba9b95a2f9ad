#pragma once

// The name of channel effect type 0, as its window and plug-in title it and
// as its factory preset folder is named; null for other types.
inline const char *channelEffectName(int effectType)
{
    return effectType == 0 ? "Tonal Focus Blend Ch.Strip" : nullptr;
}

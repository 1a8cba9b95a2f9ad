#pragma once

#include <QtPlugin>

// A channel-strip effect plug-in.
class IKXEffectChFx
{
public:
    virtual ~IKXEffectChFx() = default;
    // The channel effect type it edits (0: the channel strip).
    virtual int typeId() const = 0;
};

#define IKXEffectChFx_iid "IKXEffectChFx/1.0"
Q_DECLARE_INTERFACE(IKXEffectChFx, IKXEffectChFx_iid)

#pragma once

#include <QtPlugin>

// A reverb plug-in.
class IKXEffectOrbZ
{
public:
    virtual ~IKXEffectOrbZ() = default;
    // The reverb type it edits: 0 Hall, 1 Room, 2 Plate.
    virtual int typeId() const = 0;
};

#define IKXEffectOrbZ_iid "IKXEffectOrbZ/1.0"
Q_DECLARE_INTERFACE(IKXEffectOrbZ, IKXEffectOrbZ_iid)

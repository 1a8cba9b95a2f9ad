#pragma once

#include <QtPlugin>

#include <functional>

// An effect plug-in that tells its host when the effect's state may have
// changed: an edit on its panel, a preset read into its component, or a
// report of the device. The host compares the state with what it keeps (the
// loaded preset, the other side of an A/B compare). Optional: a host shows
// less without it.
class IKXEffectWatch
{
public:
    virtual ~IKXEffectWatch() = default;
    // Called on the plug-in's thread after each change; an empty function
    // stops the calls.
    virtual void setChangeListener(std::function<void()> listener) = 0;
};

#define IKXEffectWatch_iid "IKXEffectWatch/1.0"
Q_DECLARE_INTERFACE(IKXEffectWatch, IKXEffectWatch_iid)

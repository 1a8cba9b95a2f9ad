#pragma once

#include "effects/IBStream.h"

namespace Quellmar {

// An effect's state as a preset holds it: the plug-in writes its whole state
// into a stream and reads it back. The bytes are the plug-in's own.
class IStateComponent
{
public:
    virtual tresult getState(IBStream *state) = 0;
    virtual tresult setState(IBStream *state) = 0;

protected:
    ~IStateComponent() = default;
};

// An effect editor that keeps a state of its own beside the component's, and
// follows the component's state when a preset is read.
class IStateController : public IStateComponent
{
public:
    virtual tresult setComponentState(IBStream *state) = 0;

protected:
    ~IStateController() = default;
};

} // namespace Quellmar

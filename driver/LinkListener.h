#pragma once

#include "protocol/Protocol.h"
#include "protocol/StateBlock.h"

namespace kxdriver {

// What the link to the device service reports, always on the link's own
// thread (the component's receive thread).
class LinkListener
{
public:
    // The link came up: `state` is the device's whole state as of now.
    virtual void linkUp(const kxproto::StateBlock &state) = 0;
    // The link went down (the service ended or stopped answering).
    virtual void linkDown() = 0;
    // A message the service sent on its own (kChanged, kStatus, kMeter, kState).
    virtual void linkMessage(const kxproto::Message &message) = 0;

protected:
    ~LinkListener() = default;
};

} // namespace kxdriver

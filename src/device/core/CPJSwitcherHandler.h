#pragma once

// Receives the steps of the arbitration worker (CPJSwitcherLow), on the worker
// thread.
class CPJSwitcherHandler
{
public:
    virtual ~CPJSwitcherHandler();
    // The switcher is being destroyed: release anything the worker waits for.
    virtual void onStop();
    virtual void onWaitToken() = 0;
    virtual void onTokenAcquired() = 0;
    // Another program asked for the device; the token is released on return.
    virtual void onReleaseRequested() = 0;
    virtual void onTokenReleased() = 0;
};

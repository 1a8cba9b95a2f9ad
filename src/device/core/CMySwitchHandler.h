#pragma once

#include "device/CPJEvent.h"
#include "device/CPJSwitcherHandler.h"
#include "device/CPJThread.h"

#include <string>

// The editor's arbitration handler: reports the worker's steps to a plain
// callback (code 2 token acquired, 3 release requested, 4 token released) and
// releases the token at once when asked.
class CMySwitchHandler : public CPJSwitcherHandler
{
public:
    using Callback = void (*)(int code, void *context);

    static constexpr int kTokenAcquired = 2;
    static constexpr int kReleaseRequested = 3;
    static constexpr int kTokenReleased = 4;

    // `prefix` empty: the family's configured prefix.
    CMySwitchHandler(Callback callback, void *context, const std::string &prefix = std::string());
    ~CMySwitchHandler() override;

    // Sets the acknowledgement event (the main window does so once it locked
    // itself, and when it is destroyed).
    void setAcknowledgement();

    void onStop() override;
    void onWaitToken() override;
    void onTokenAcquired() override;
    void onReleaseRequested() override;
    void onTokenReleased() override;

private:
    static void setterRoutine(void *context);
    void report(int code);

    CPJEvent m_acknowledgement;
    CPJThread m_setterThread;
    Callback m_callback;
    void *m_context;
    // A second object on the acknowledgement event, used only by the setter
    // thread.
    CPJEvent m_setterEvent;
};

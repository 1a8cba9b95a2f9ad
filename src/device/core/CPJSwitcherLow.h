#pragma once

#include "device/CPJEvent.h"
#include "device/CPJMutex.h"
#include "device/CPJThread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class CPJSwitcherHandler;

// The device arbitration with the other programs of the family. Once a handler
// is attached, a worker thread takes the device token whenever it is free,
// holds it until another program sets the request event, then gives it up and
// waits for it again. Each step is reported to the handler on the worker
// thread. Destroying the switcher stops the worker (releasing the token if it
// holds it) and deletes the handler.
class CPJSwitcherLow
{
public:
    // Steps of the waits, so that a stop is noticed within this time.
    static constexpr int kWaitStepMs = 500;
    // Pause after giving the token up, before asking for it again.
    static constexpr int kPauseAfterReleaseMs = 200;

    // `prefix` empty: the family's configured prefix.
    explicit CPJSwitcherLow(const std::string &prefix = std::string());
    ~CPJSwitcherLow();

    CPJSwitcherLow(const CPJSwitcherLow &) = delete;
    CPJSwitcherLow &operator=(const CPJSwitcherLow &) = delete;

    // Takes ownership of `handler` and starts the worker.
    void attach(CPJSwitcherHandler *handler);

    const std::string &prefix() const { return m_prefix; }
    // Whether the token and the request event could be made or opened. When
    // not, the worker never gets the device (its waits idle out their steps).
    bool isUsable() const { return m_usable; }

private:
    static void workerRoutine(void *context);
    void runWorkerLoop();
    bool waitForToken();
    bool waitForRequest();

    std::string m_prefix;
    CPJThread m_thread;
    CPJEvent m_requestEvent;
    CPJMutex m_token;
    std::unique_ptr<CPJSwitcherHandler> m_handler;
    // Written by the user-interface thread, read by the worker (stop), and the
    // other way round (finished; set under m_finishedMutex and announced by
    // m_finishedChanged, on which the destructor waits).
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_finishedMutex;
    std::condition_variable m_finishedChanged;
    bool m_started = false;
    bool m_usable = false;
};

#include "CPJSwitcherLow.h"

#include "device/ArbitrationNames.h"
#include "device/CPJSwitcherHandler.h"

#include <chrono>
#include <thread>

CPJSwitcherLow::CPJSwitcherLow(const std::string &prefix)
    : m_prefix(prefix.empty() ? ArbitrationNames::currentPrefix() : prefix)
{
    // Each failure is told on stderr by the object itself.
    const bool request = m_requestEvent.create(ArbitrationNames::requestEvent(m_prefix), false);
    const bool token = m_token.create(ArbitrationNames::token(m_prefix));
    m_usable = request && token;
}

CPJSwitcherLow::~CPJSwitcherLow()
{
    if (m_started) {
        m_stop = true;
        m_handler->onStop();
        std::unique_lock<std::mutex> lock(m_finishedMutex);
        m_finishedChanged.wait(lock, [this] { return m_finished.load(); });
        m_started = false;
    }
    // The worker has ended or never ran; the handler goes with the members.
    m_thread.close();
}

void CPJSwitcherLow::attach(CPJSwitcherHandler *handler)
{
    if (m_started || !handler)
        return;
    m_handler.reset(handler);
    m_started = m_thread.start(&CPJSwitcherLow::workerRoutine, this);
}

void CPJSwitcherLow::workerRoutine(void *context)
{
    auto *self = static_cast<CPJSwitcherLow *>(context);
    self->runWorkerLoop();
    // Notified under the lock: the destructor cannot return (and destroy the
    // condition) before the notification is done.
    std::lock_guard<std::mutex> lock(self->m_finishedMutex);
    self->m_finished = true;
    self->m_finishedChanged.notify_all();
}

bool CPJSwitcherLow::waitForToken()
{
    for (;;) {
        if (m_token.wait(kWaitStepMs) == 0)
            return true;
        if (m_stop)
            return false;
    }
}

bool CPJSwitcherLow::waitForRequest()
{
    while (!m_stop) {
        if (m_requestEvent.wait(kWaitStepMs) == 0)
            return true;
    }
    return false;
}

void CPJSwitcherLow::runWorkerLoop()
{
    for (;;) {
        m_handler->onWaitToken();
        const bool obtained = waitForToken();
        if (m_stop) {
            // Obtained in the very step in which the stop came: give it back.
            if (obtained)
                m_token.release();
            return;
        }
        m_handler->onTokenAcquired();
        waitForRequest();
        // Also on a stop: the handler reports the release and the token goes
        // back before the worker ends.
        m_handler->onReleaseRequested();
        m_token.release();
        if (m_stop)
            return;
        m_handler->onTokenReleased();
        std::this_thread::sleep_for(std::chrono::milliseconds(kPauseAfterReleaseMs));
    }
}

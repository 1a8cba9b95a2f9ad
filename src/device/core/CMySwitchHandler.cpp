/*
 * Turns the worker's steps into callback codes and answers a release request through the
 * acknowledgement event. Two event objects share one name: the setter thread sets one, which ends
 * the worker's wait on the other.
 */
#include "CMySwitchHandler.h"

#include "device/ArbitrationNames.h"

CMySwitchHandler::CMySwitchHandler(Callback callback, void *context, const std::string &prefix)
    : m_callback(callback), m_context(context)
{
    const std::string name = ArbitrationNames::acknowledgementEvent(
        prefix.empty() ? ArbitrationNames::currentPrefix() : prefix);
    m_acknowledgement.create(name, false);
    m_setterEvent.create(name, false);
}

CMySwitchHandler::~CMySwitchHandler()
{
    // m_setterEvent is declared after the thread and so destroyed before it; ending the thread
    // here keeps setterRoutine() off a dead event.
    m_setterThread.close();
}

void CMySwitchHandler::report(int code)
{
    if (m_callback)
        m_callback(code, m_context);
}

void CMySwitchHandler::setAcknowledgement()
{
    m_acknowledgement.set();
}

void CMySwitchHandler::onStop()
{
    m_acknowledgement.set();
}

void CMySwitchHandler::onWaitToken() {}

void CMySwitchHandler::onTokenAcquired()
{
    report(kTokenAcquired);
}

void CMySwitchHandler::setterRoutine(void *context)
{
    static_cast<CMySwitchHandler *>(context)->m_setterEvent.set();
}

void CMySwitchHandler::onReleaseRequested()
{
    // Clears a set left over from an earlier round. This comes before the report, so that an
    // acknowledgement given in answer to it is kept.
    m_acknowledgement.reset();
    report(kReleaseRequested);
    // The release does not wait for the main window: the setter thread sets
    // the acknowledgement at once.
    if (m_setterThread.start(&CMySwitchHandler::setterRoutine, this))
        m_acknowledgement.wait(-1);
    m_setterThread.close();
}

void CMySwitchHandler::onTokenReleased()
{
    report(kTokenReleased);
}

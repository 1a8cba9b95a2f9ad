/*
 * Maps the event calls onto a named signal. m_signal is set only after a successful create();
 * while it is null, set() and reset() do nothing and wait() idles.
 */
#include "CPosixEventImp.h"

#include "device/UnusableObjectWait.h"
#include "platform/PlatformNames.h"

bool CPosixEventImp::create(const std::string &name, bool manualReset)
{
    m_signal.reset();
    // Refused after the old signal is closed, so a failed call leaves no event behind.
    if (manualReset)
        return false;
    m_signal = std::make_unique<kxplatform::NamedSignal>(kxplatform::signalName(name));
    if (!m_signal->open()) {
        UnusableObjectWait::report(m_signal->errorText());
        m_signal.reset();
        return false;
    }
    return true;
}

void CPosixEventImp::set()
{
    if (m_signal)
        m_signal->set();
}

void CPosixEventImp::reset()
{
    if (m_signal)
        m_signal->reset();
}

int CPosixEventImp::wait(int milliseconds)
{
    if (!m_signal)
        return UnusableObjectWait::idle(milliseconds);
    return m_signal->wait(std::chrono::milliseconds(milliseconds)) ? 0 : 1;
}

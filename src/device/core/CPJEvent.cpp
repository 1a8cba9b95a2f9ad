/*
 * Forwards to the implementation made in the constructor. The destructor is defined here because
 * deleting through the unique_ptr needs the complete CEventImp.
 */
#include "CPJEvent.h"

#include "device/CEventImp.h"
#include "device/CPJFactory.h"

CPJEvent::CPJEvent() : m_imp(CPJFactory::createEvent()) {}

CPJEvent::~CPJEvent() = default;

bool CPJEvent::create(const std::string &name, bool manualReset)
{
    return m_imp->create(name, manualReset);
}

void CPJEvent::set()
{
    m_imp->set();
}

void CPJEvent::reset()
{
    m_imp->reset();
}

int CPJEvent::wait(int milliseconds)
{
    return m_imp->wait(milliseconds);
}

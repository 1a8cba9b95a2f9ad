/*
 * Forwards to the implementation made in the constructor; the destructor stands here, where
 * CMutexImp is a complete type.
 */
#include "CPJMutex.h"

#include "device/CMutexImp.h"
#include "device/CPJFactory.h"

CPJMutex::CPJMutex() : m_imp(CPJFactory::createMutex()) {}

CPJMutex::~CPJMutex() = default;

bool CPJMutex::create(const std::string &name)
{
    return m_imp->create(name);
}

int CPJMutex::wait(int milliseconds)
{
    return m_imp->wait(milliseconds);
}

void CPJMutex::release()
{
    m_imp->release();
}

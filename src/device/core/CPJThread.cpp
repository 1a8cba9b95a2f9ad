/*
 * Forwards to the implementation made in the constructor; a false from start() means routine never
 * runs.
 */
#include "CPJThread.h"

#include "device/CPJFactory.h"

CPJThread::CPJThread() : m_imp(CPJFactory::createThread()) {}

CPJThread::~CPJThread() = default;

bool CPJThread::start(Routine routine, void *context)
{
    return m_imp->start(routine, context);
}

void CPJThread::close()
{
    m_imp->close();
}

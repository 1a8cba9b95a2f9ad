/*
 * Binds the portable event, mutex and thread wrappers to their POSIX classes. The wrappers hold
 * abstract pointers, so another implementation is swapped in here.
 */
#include "CPJFactory.h"

#include "device/CPosixEventImp.h"
#include "device/CPosixMutexImp.h"
#include "device/CPosixThreadImp.h"

std::unique_ptr<CEventImp> CPJFactory::createEvent()
{
    return std::make_unique<CPosixEventImp>();
}

std::unique_ptr<CMutexImp> CPJFactory::createMutex()
{
    return std::make_unique<CPosixMutexImp>();
}

std::unique_ptr<CThreadImp> CPJFactory::createThread()
{
    return std::make_unique<CPosixThreadImp>();
}

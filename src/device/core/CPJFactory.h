#pragma once

#include <memory>

class CEventImp;
class CMutexImp;
class CThreadImp;

// Makes the system implementations behind the portable primitives.
class CPJFactory
{
public:
    static std::unique_ptr<CEventImp> createEvent();
    static std::unique_ptr<CMutexImp> createMutex();
    static std::unique_ptr<CThreadImp> createThread();
};

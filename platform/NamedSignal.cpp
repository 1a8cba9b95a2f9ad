#include "NamedSignal.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>

namespace kxplatform {

NamedSignal::NamedSignal(std::string name)
    : m_name(normalisedName(name))
{
}

NamedSignal::~NamedSignal()
{
    if (m_sem != SEM_FAILED)
        ::sem_close(m_sem);
}

std::string NamedSignal::normalisedName(const std::string &name)
{
    std::string result = "/";
    size_t begin = 0;
    while (begin < name.size() && name[begin] == '/')
        ++begin;
    for (size_t i = begin; i < name.size(); ++i)
        result += (name[i] == '/') ? '_' : name[i];
    return result;
}

bool NamedSignal::open()
{
    if (m_sem != SEM_FAILED)
        return true;
    m_sem = ::sem_open(m_name.c_str(), O_CREAT, 0600, 0);
    if (m_sem == SEM_FAILED) {
        m_lastError = errno;
        return false;
    }
    return true;
}

bool NamedSignal::set()
{
    if (m_sem == SEM_FAILED && !open())
        return false;
    int value = 0;
    if (::sem_getvalue(m_sem, &value) == 0 && value > 0)
        return true;
    if (::sem_post(m_sem) != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

void NamedSignal::drain()
{
    while (::sem_trywait(m_sem) == 0 || errno == EINTR) {
    }
}

bool NamedSignal::wait(std::chrono::milliseconds timeout)
{
    if (m_sem == SEM_FAILED && !open())
        return false;
    int rc = 0;
    if (timeout.count() < 0) {
        do {
            rc = ::sem_wait(m_sem);
        } while (rc != 0 && errno == EINTR);
    } else {
        timespec deadline {};
        ::clock_gettime(CLOCK_MONOTONIC, &deadline);
        const auto ms = timeout.count();
        deadline.tv_sec += time_t(ms / 1000);
        deadline.tv_nsec += long(ms % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        do {
            rc = ::sem_clockwait(m_sem, CLOCK_MONOTONIC, &deadline);
        } while (rc != 0 && errno == EINTR);
    }
    if (rc != 0) {
        m_lastError = errno;
        return false;
    }
    drain();
    return true;
}

void NamedSignal::reset()
{
    if (m_sem != SEM_FAILED)
        drain();
}

bool NamedSignal::isSet() const
{
    int value = 0;
    return m_sem != SEM_FAILED && ::sem_getvalue(m_sem, &value) == 0 && value > 0;
}

bool NamedSignal::unlink(const std::string &name)
{
    return ::sem_unlink(normalisedName(name).c_str()) == 0;
}

} // namespace kxplatform

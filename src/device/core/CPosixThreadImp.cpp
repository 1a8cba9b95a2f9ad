/*
 * Runs the routine on a std::thread. Destroying or reassigning one that is still joinable ends the
 * program, so the destructor and start() both call close() first.
 */
#include "CPosixThreadImp.h"

#include <system_error>

CPosixThreadImp::~CPosixThreadImp()
{
    close();
}

bool CPosixThreadImp::start(Routine routine, void *context)
{
    close();
    try {
        m_thread = std::thread(routine, context);
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void CPosixThreadImp::close()
{
    // A thread cannot join itself, so a close() from the routine detaches instead.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
}

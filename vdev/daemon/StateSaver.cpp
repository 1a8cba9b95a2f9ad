/*
 * Passes device states from the event loop to a writer thread. touch() sets a deadline,
 * takeIfDue() copies the model's state into m_next, and run() saves it. Only m_next and m_stop are
 * shared under the lock; m_pending, m_due and m_taken stay with the calling thread.
 */
#include "StateSaver.h"

#include "DeviceModel.h"

#include <cstdio>

namespace kxvdev {

StateSaver::StateSaver(StateFile *file, const DeviceModel *model)
    : m_file(file), m_model(model), m_taken(model->saveState()), m_writer([this] { run(); })
{}

StateSaver::~StateSaver()
{
    finish();
}

void StateSaver::touch(Clock::time_point now)
{
    // Later changes do not move the deadline: with touches at 0 and 150 ms the state is still due
    // at 200, so steady traffic cannot put off the save.
    if (m_pending)
        return;
    m_pending = true;
    m_due = now + std::chrono::milliseconds(kDelayMs);
}

int StateSaver::msUntilDue(Clock::time_point now) const
{
    if (!m_pending)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_due - now).count();
    return left > 0 ? int(left) : 0;
}

void StateSaver::takeIfDue(Clock::time_point now)
{
    if (!m_pending || now < m_due)
        return;
    m_pending = false;
    std::vector<uint8_t> state = m_model->saveState();
    if (state == m_taken)
        return;
    m_taken = state;
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(state);
    }
    m_cv.notify_one();
}

// A change still waiting for its deadline is not taken here. A second call, as from the
// destructor, finds the thread already joined.
void StateSaver::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_one();
    if (m_writer.joinable())
        m_writer.join();
}

void StateSaver::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_next || m_stop; });
        if (!m_next)
            return; // stopping with nothing left to write
        std::vector<uint8_t> state = std::move(*m_next);
        // A moved-from optional still holds a value; without the reset the loop would save again
        // at once.
        m_next.reset();
        lock.unlock();
        if (!m_file->save(state))
            std::fprintf(stderr, "kx460-vdev: %s\n", m_file->errorText().c_str());
        lock.lock();
    }
}

} // namespace kxvdev

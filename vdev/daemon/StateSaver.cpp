#include "StateSaver.h"

#include "DeviceModel.h"

#include <cstdio>

namespace kxvdev {

StateSaver::StateSaver(StateFile *file, const DeviceModel *model)
    : m_file(file), m_model(model), m_saved(model->saveState())
{
}

void StateSaver::touch(Clock::time_point now)
{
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

bool StateSaver::saveIfDue(Clock::time_point now)
{
    if (!m_pending || now < m_due)
        return true;
    m_pending = false;
    if (save())
        return true;
    touch(now);
    return false;
}

bool StateSaver::flush()
{
    m_pending = false;
    return save();
}

bool StateSaver::save()
{
    std::vector<uint8_t> state = m_model->saveState();
    if (state == m_saved)
        return true;
    if (!m_file->save(state)) {
        std::fprintf(stderr, "kx460-vdev: %s\n", m_file->errorText().c_str());
        return false;
    }
    m_saved = std::move(state);
    return true;
}

} // namespace kxvdev

/*
 * Copies each frame in and out under one mutex, so a reader never gets a mix of two frames.
 */
#include "midi/MidiMeterTap.h"

#include <algorithm>

int32_t MidiMeterTap::Notify(const uint32_t *values, int32_t count)
{
    if (!values || count < 0)
        return kxdriver::kErrInvalidArg;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int n = std::min(int(count), kWords);
    std::copy(values, values + n, m_frame.begin());
    // Clears what a longer earlier frame left behind; words beyond kWords are cut.
    std::fill(m_frame.begin() + n, m_frame.end(), 0u);
    return kxdriver::kOk;
}

MidiMeterTap::Frame MidiMeterTap::frame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frame;
}

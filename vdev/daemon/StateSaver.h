#pragma once

#include "StateFile.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace kxvdev {

class DeviceModel;

// Keeps the --state file close behind the device: after a change the state is
// written (atomically, by StateFile) kDelayMs later, so a burst of changes
// costs one write and a daemon killed outright loses at most the last
// kDelayMs. A state equal to the one on disk is not written again.
class StateSaver
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDelayMs = 200;

    StateSaver(StateFile *file, const DeviceModel *model);

    // Something that may have changed the state happened now.
    void touch(Clock::time_point now);
    // Milliseconds until a save is due, -1 when none is pending.
    int msUntilDue(Clock::time_point now) const;
    // Saves when due. False when a save failed (errorText of the file);
    // the save is tried again kDelayMs later.
    bool saveIfDue(Clock::time_point now);
    // Saves now if the state differs from the file's.
    bool flush();

private:
    bool save();

    StateFile *m_file;
    const DeviceModel *m_model;
    std::vector<uint8_t> m_saved;
    bool m_pending = false;
    Clock::time_point m_due {};
};

} // namespace kxvdev

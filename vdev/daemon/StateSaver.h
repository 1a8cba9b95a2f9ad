#pragma once

#include "StateFile.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kxvdev {

class DeviceModel;

// Keeps the --state file close behind the device: after a change the state is
// taken kDelayMs later, so a burst of changes costs one write and a daemon
// killed outright loses at most the last moments. The file is written
// (atomically, by StateFile, synced) on a thread of its own: a slow disk never
// holds up the event loop and the clients waiting for their answers. A state
// equal to the one last written is not written again; of states that pile up
// while the disk is slow only the newest is written.
class StateSaver
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kDelayMs = 200;

    StateSaver(StateFile *file, const DeviceModel *model);
    ~StateSaver();
    StateSaver(const StateSaver &) = delete;
    StateSaver &operator=(const StateSaver &) = delete;

    // Something that may have changed the state happened now.
    void touch(Clock::time_point now);
    // Milliseconds until the state is due to be taken, -1 when nothing is pending.
    int msUntilDue(Clock::time_point now) const;
    // Hands the state to the writer when due.
    void takeIfDue(Clock::time_point now);
    // Waits until everything handed over is written and stops the writer.
    void finish();

private:
    void run();

    StateFile *m_file;
    const DeviceModel *m_model;
    std::vector<uint8_t> m_taken; // the last state handed to the writer
    bool m_pending = false;
    Clock::time_point m_due{};

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<std::vector<uint8_t>> m_next; // guarded by m_mutex
    bool m_stop = false;                        // guarded by m_mutex
    std::thread m_writer;
};

} // namespace kxvdev

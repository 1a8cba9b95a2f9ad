#pragma once

#include <chrono>
#include <semaphore.h>
#include <string>

namespace kxplatform {

// An auto-reset signal that any process of the user can set and wait for, on a
// POSIX named semaphore whose value stays 0 (not set) or 1 (set). Setting a set
// signal leaves it set once: set() posts only when the value reads 0, and since
// two setters can both read 0, a successful wait drains whatever piled up, so a
// pile-up still counts as one set. The semaphore outlives its users (/dev/shm);
// a set left by a process that died is consumed by the next wait.
class NamedSignal
{
public:
    // `name` is normalised by normalisedName().
    explicit NamedSignal(std::string name);
    ~NamedSignal();

    NamedSignal(const NamedSignal &) = delete;
    NamedSignal &operator=(const NamedSignal &) = delete;

    // Creates the semaphore (mode 0600, not set) or opens the existing one.
    bool open();
    bool isOpen() const { return m_sem != SEM_FAILED; }

    bool set();
    // True when the signal was set within `timeout` (negative: no limit); the
    // signal is then not set any more.
    bool wait(std::chrono::milliseconds timeout);
    // Clears a pending set.
    void reset();
    // Whether a set is pending; for diagnostics and tests, racy by nature.
    bool isSet() const;

    const std::string &name() const { return m_name; }
    int lastError() const { return m_lastError; }

    // Exactly one leading slash and no other slash, as sem_open requires.
    static std::string normalisedName(const std::string &name);
    // Removes the semaphore's name from the system (users keep their handles).
    static bool unlink(const std::string &name);

private:
    void drain();

    std::string m_name;
    sem_t *m_sem = SEM_FAILED;
    int m_lastError = 0;
};

} // namespace kxplatform

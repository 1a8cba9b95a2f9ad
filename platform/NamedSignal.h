#pragma once

#include <chrono>
#include <semaphore.h>
#include <string>

namespace kxplatform {

// An auto-reset signal that any process of the user can set and wait for: a
// process-shared semaphore in a small file of the private runtime folder,
// whose value stays 0 (not set) or 1 (set). Setting a set signal leaves it set
// once: set() posts only when the value reads 0, and since two setters can
// both read 0, a successful wait drains whatever piled up, so a pile-up still
// counts as one set. The file outlives its users; a set left by a process that
// died is consumed by the next wait.
//
// Only the user can reach the file (the folder is the user's, mode 0700), and
// an existing file is only used when it is a plain file of the user's with no
// access for others and the signal's own layout; anything else is refused
// (open() fails with errorText()).
class NamedSignal
{
public:
    // `name` is normalised by normalisedName().
    explicit NamedSignal(std::string name);
    ~NamedSignal();

    NamedSignal(const NamedSignal &) = delete;
    NamedSignal &operator=(const NamedSignal &) = delete;

    // Creates the signal (not set) or opens the existing one.
    bool open();
    bool isOpen() const { return m_shared != nullptr; }

    bool set();
    // True when the signal was set within `timeout` (negative: no limit); the
    // signal is then not set any more.
    bool wait(std::chrono::milliseconds timeout);
    // Clears a pending set.
    void reset();
    // Whether a set is pending; for diagnostics and tests, racy by nature.
    bool isSet() const;
    // Posts without looking at the value, as two racing setters can; tests
    // use it to pile sets up.
    bool postUnconditionally();

    const std::string &name() const { return m_name; }
    int lastError() const { return m_lastError; }
    // Why the last open() failed, for the user.
    const std::string &errorText() const { return m_errorText; }

    // Exactly one leading slash and no other slash.
    static std::string normalisedName(const std::string &name);
    // The file that holds the signal `name`; empty without a runtime folder.
    static std::string filePath(const std::string &name);
    // Removes the signal's file (users keep their mapping).
    static bool unlink(const std::string &name);

private:
    struct Shared;

    bool refuse(int error, const std::string &why);
    bool mapExisting(int fd);
    bool createNew(const std::string &path);
    void drain();

    std::string m_name;
    Shared *m_shared = nullptr;
    int m_lastError = 0;
    std::string m_errorText;
};

} // namespace kxplatform

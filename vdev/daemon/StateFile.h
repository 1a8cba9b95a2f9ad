#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kxvdev {

// The daemon's --state file: read once at start, replaced atomically on every
// save (written to a temporary file "<file>.XXXXXX" in the same folder, synced,
// renamed over the old one, folder synced), so a crash mid-save never leaves a
// damaged file. A save holds a lock on its temporary file until the rename;
// a temporary that nobody holds was left by a daemon that died mid-save.
class StateFile
{
public:
    explicit StateFile(std::string path) : m_path(std::move(path)) {}

    const std::string &path() const { return m_path; }
    // False with errorText() when the file exists but cannot be read. A missing
    // file is not an error: *exists is set to false and data left empty.
    bool load(std::vector<uint8_t> *data, bool *exists);
    bool save(const std::vector<uint8_t> &data);
    // Removes the temporaries of saves that never finished (a daemon killed
    // mid-save); those of a save under way elsewhere stay. Returns their names.
    std::vector<std::string> removeStaleTemporaries();
    const std::string &errorText() const { return m_error; }

private:
    std::string m_path;
    std::string m_error;
};

} // namespace kxvdev

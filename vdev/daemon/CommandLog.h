#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace kxvdev {

// The last kCapacity commands and writes the device received from driver
// clients, oldest first, one line each ("command CODE LENGTH",
// "set ID CHANNEL VALUE").
class CommandLog
{
public:
    static constexpr size_t kCapacity = 1000;

    void addCommand(int32_t code, uint32_t length);
    void addSet(uint16_t id, uint16_t channel, int32_t value);
    void clear();
    std::string text() const; // every line followed by '\n'
    size_t size() const { return m_lines.size(); }

private:
    void add(std::string line);
    std::deque<std::string> m_lines;
};

} // namespace kxvdev

/*
 * Keeps a bounded history of driver traffic as ready-made text lines, which text joins into one
 * string.
 */
#include "CommandLog.h"

#include <cstdint>

namespace kxvdev {

void CommandLog::add(std::string line)
{
    if (m_lines.size() == kCapacity)
        m_lines.pop_front();
    m_lines.push_back(std::move(line));
}

void CommandLog::addCommand(int32_t code, uint32_t length)
{
    add("command " + std::to_string(code) + " " + std::to_string(length));
}

void CommandLog::addSet(uint16_t id, uint16_t channel, int32_t value)
{
    add("set " + std::to_string(id) + " " + std::to_string(channel) + " " + std::to_string(value));
}

void CommandLog::clear()
{
    m_lines.clear();
}

std::string CommandLog::text() const
{
    std::string out;
    for (const std::string &line : m_lines) {
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace kxvdev

#pragma once

#include <cstdint>

namespace kxvdev {

// A small deterministic generator (xorshift64*) so that meter frames repeat
// exactly for the same sequence of calls.
class Rng
{
public:
    explicit Rng(uint64_t seed = 0x4B58343630ULL) : m_state(seed ? seed : 1) {}
    uint64_t next();
    double uniform(); // [0, 1)
    bool operator==(const Rng &) const = default;

private:
    uint64_t m_state;
};

} // namespace kxvdev

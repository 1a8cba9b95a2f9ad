/*
 * Each draw, uniform() included, advances the one 64-bit state.
 */
#include "Rng.h"

namespace kxvdev {

uint64_t Rng::next()
{
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1DULL;
}

double Rng::uniform()
{
    // The 53 bits kept fit a double exactly, so the result stays below 1.0.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace kxvdev

#pragma once

#include "protocol/MessageReader.h"
#include "protocol/MessageWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kxproto {

// The device's whole parameter memory as it travels in kGetState replies and
// kState messages; also the entry list of kChanged.
struct StateEntry {
    uint16_t id = 0;
    uint16_t channel = 0;
    int32_t value = 0;
};

struct StateBlock {
    bool plugged = false;
    int32_t sampleRate = 0;
    std::vector<StateEntry> entries;

    void write(MessageWriter *out) const;
    bool read(MessageReader *in);
};

void writeEntries(MessageWriter *out, const std::vector<StateEntry> &entries);
bool readEntries(MessageReader *in, std::vector<StateEntry> *entries);

} // namespace kxproto

#pragma once

#include "ApiText.h"

#include <cstdint>
#include <string>

namespace kxapi {

// The answers and argument checks of IMemoryApi / IDeviceApi that need no
// device: both the driver component and the in-process device call these, so
// that they refuse the same calls with the same status, in the same order.
class ParamAnswers
{
public:
    // Bytes a command may carry.
    static constexpr uint32_t kMaxCommandBytes = 65536;

    // A read: null `value` first, then an unknown address.
    static int32_t checkRead(uint16_t id, uint16_t channel, const int32_t *value);
    // A client's write: unknown address, device-side parameter, out of range.
    static int32_t checkWrite(uint16_t id, uint16_t channel, int32_t value);
    static int32_t checkWriteAllChannels(uint16_t id, int32_t value);
    // baseId must begin one of the per-mix blocks of four ids.
    static int32_t checkWriteAllMixes(uint16_t baseId, uint16_t channel, int32_t value);
    static int32_t checkCommand(const uint8_t *bytes, uint32_t length);
    // A snapshot is a block of bytes: a null one is refused whatever its size.
    static int32_t checkSnapshot(const uint8_t *block);

    static int32_t range(uint16_t id, int32_t *min, int32_t *max, int32_t *flag);
    static int32_t defaultValue(uint16_t id, int32_t *value, int32_t *flag, uint16_t channel);
    static int32_t toText(uint16_t id, uint16_t channel, int32_t value, char16_t **text,
                          ApiText::Allocator allocate);
    static int32_t fromText(uint16_t id, uint16_t channel, const char16_t *text, int32_t *value);
    // The text an observer is given with a reported value; false (and no
    // text) when the value has none.
    static bool reportText(uint16_t id, uint16_t channel, int32_t value, std::u16string *text);
};

} // namespace kxapi

/*
 * Checks the arguments of parameter, command and snapshot calls and answers range, default and
 * text queries from ParamMetadata, with no device involved. The class keeps no state: a call works
 * from its arguments alone, and the first test that fails decides the status. Single writes go
 * through checkWrite(), and the two bulk checks build on it. Text is UTF-8 on the metadata side
 * and UTF-16 on the caller's, and is converted here.
 */
#include "ParamAnswers.h"

#include "device/DriverTypes.h"
#include "params/ParamMetadata.h"
#include "params/ParamTable.h"

namespace kxapi {

using namespace kxdriver;
using kxvdev::ParamMetadata;
using kxvdev::ParamRange;

int32_t ParamAnswers::checkRead(uint16_t id, uint16_t channel, const int32_t *value)
{
    if (!value)
        return kErrInvalidArg;
    return ParamMetadata::exists(id, channel) ? kOk : kErrUnknownAddress;
}

int32_t ParamAnswers::checkWrite(uint16_t id, uint16_t channel, int32_t value)
{
    ParamRange range;
    if (!ParamMetadata::exists(id, channel) || ParamMetadata::range(id, &range) < 0)
        return kErrUnknownAddress;
    if (ParamMetadata::isReadOnly(id))
        return kErrReadOnly;
    // Both limits are allowed: with a range of 0 to 10, 10 passes and 11 is refused.
    if (value < range.min || value > range.max)
        return kErrOutOfRange;
    return kOk;
}

int32_t ParamAnswers::checkWriteAllChannels(uint16_t id, int32_t value)
{
    // Range and read-only state are looked up by id alone, so testing channel 0 settles them for
    // the other channels too.
    return checkWrite(id, 0, value);
}

int32_t ParamAnswers::checkWriteAllMixes(uint16_t baseId, uint16_t channel, int32_t value)
{
    if (!kxvdev::ParamTable::isMixBlockBase(baseId))
        return kErrUnknownAddress;
    // A base of 100 would check ids 100 to 103; the first refusal ends the loop and becomes the
    // answer.
    for (uint16_t k = 0; k < 4; ++k) {
        if (const int32_t status = checkWrite(uint16_t(baseId + k), channel, value); status < 0)
            return status;
    }
    return kOk;
}

int32_t ParamAnswers::checkCommand(const uint8_t *bytes, uint32_t length)
{
    // Null bytes pass only with length 0, an empty command; 65536 bytes pass and 65537 do not.
    return (!bytes && length > 0) || length > kMaxCommandBytes ? kErrInvalidArg : kOk;
}

int32_t ParamAnswers::checkSnapshot(const uint8_t *block)
{
    return block ? kOk : kErrInvalidArg;
}

int32_t ParamAnswers::range(uint16_t id, int32_t *min, int32_t *max, int32_t *flag)
{
    if (!min || !max)
        return kErrInvalidArg;
    ParamRange range;
    // The outputs are written only after this lookup succeeds, so a refused call leaves them as
    // they were.
    const int32_t status = ParamMetadata::range(id, &range);
    if (status < 0)
        return status;
    *min = range.min;
    *max = range.max;
    if (flag)
        *flag = range.flag ? 1 : 0;
    return kOk;
}

int32_t ParamAnswers::defaultValue(uint16_t id, int32_t *value, int32_t *flag, uint16_t channel)
{
    if (!value)
        return kErrInvalidArg;
    const int32_t status = ParamMetadata::defaultValue(id, channel, value);
    if (status < 0)
        return status;
    // The flag word says what GetParamRange's does: the range is a list of choices.
    if (flag) {
        ParamRange range;
        *flag = ParamMetadata::range(id, &range) >= 0 && range.flag ? 1 : 0;
    }
    return kOk;
}

// *text is nulled before the lookup, so a failed call never leaves an old pointer there for the
// caller to use or free.
int32_t ParamAnswers::toText(uint16_t id, uint16_t channel, int32_t value, char16_t **text,
                             ApiText::Allocator allocate)
{
    if (!text)
        return kErrInvalidArg;
    *text = nullptr;
    std::string utf8;
    const int32_t status = ParamMetadata::toText(id, channel, value, &utf8);
    if (status < 0)
        return status;
    *text = ApiText::copy(ApiText::toUtf16(utf8), allocate);
    return *text ? kOk : kErrFail;
}

int32_t ParamAnswers::fromText(uint16_t id, uint16_t channel, const char16_t *text, int32_t *value)
{
    if (!text || !value)
        return kErrInvalidArg;
    // Parsing into a local keeps *value unchanged when the text is refused.
    int32_t parsed = 0;
    const int32_t status = ParamMetadata::fromText(id, channel, ApiText::toUtf8(text), &parsed);
    if (status < 0)
        return status;
    *value = parsed;
    return kOk;
}

bool ParamAnswers::reportText(uint16_t id, uint16_t channel, int32_t value, std::u16string *text)
{
    std::string utf8;
    if (ParamMetadata::toText(id, channel, value, &utf8) < 0) {
        text->clear();
        return false;
    }
    *text = ApiText::toUtf16(utf8);
    return true;
}

} // namespace kxapi

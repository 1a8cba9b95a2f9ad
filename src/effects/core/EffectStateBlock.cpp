/*
 * Carries a component's state to and from a byte array through an in-memory stream made for each
 * call. kNotImplemented counts as success, so read may return an empty array, while nullopt means
 * the component failed.
 */
#include "effects/EffectStateBlock.h"

#include "effects/IStateComponent.h"
#include "effects/MemoryStream.h"
#include "effects/StreamRelease.h"

#include <vector>

using namespace Quellmar;

std::optional<QByteArray> EffectStateBlock::read(IStateComponent &component)
{
    auto *stream = new Plx::MemoryStream;
    StreamRelease release(stream);
    const tresult result = component.getState(stream);
    if (result != kResultOk && result != kNotImplemented)
        return std::nullopt;
    const std::vector<uint8_t> &bytes = stream->bytes();
    // This constructor copies the bytes, so the result does not depend on the stream's buffer.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

bool EffectStateBlock::write(IStateComponent &component, const QByteArray &state)
{
    auto *stream = new Plx::MemoryStream(std::vector<uint8_t>(state.begin(), state.end()));
    StreamRelease release(stream);
    const tresult result = component.setState(stream);
    return result == kResultOk || result == kNotImplemented;
}

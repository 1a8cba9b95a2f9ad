#pragma once

#include "effects/IStateComponent.h"

#include <vector>

// A state component whose state is a plain byte block: writes it, and reads
// back whatever its stream holds (in small steps, as a plug-in would).
class BlobComponent final : public Quellmar::IStateComponent
{
public:
    explicit BlobComponent(std::vector<uint8_t> initial = {}) : state(std::move(initial)) {}

    Quellmar::tresult getState(Quellmar::IBStream *stream) override
    {
        if (failWrite)
            return Quellmar::kResultFalse;
        int32_t written = 0;
        return stream->write(state.data(), int32_t(state.size()), &written);
    }

    Quellmar::tresult setState(Quellmar::IBStream *stream) override
    {
        state.clear();
        uint8_t buffer[7];
        int32_t got = 0;
        do {
            if (stream->read(buffer, int32_t(sizeof buffer), &got) < 0)
                return Quellmar::kResultFalse;
            state.insert(state.end(), buffer, buffer + got);
        } while (got > 0);
        return Quellmar::kResultOk;
    }

    std::vector<uint8_t> state;
    bool failWrite = false;
};

// libFuzzer entry over the preset reader: any bytes as a preset file. Beside
// "no crash, no memory error", it checks what the reader promises:
// - a valid chunk table holds 1..128 entries, each inside the file;
// - the component reading a chunk never gets more bytes than the chunk holds;
// - a preset that reads back is written again byte for byte the same way
//   (header, one "Comp" chunk, list) and reads back to the same state.
// Built with clang and -fsanitize=fuzzer for fuzzing, and with the normal
// compiler into the corpus replay that CTest runs.

#include "effects/MemoryStream.h"
#include "effects/PresetFile.h"
#include "effects/StreamRelease.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Quellmar;
using namespace Quellmar::Plx;

namespace {

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "preset reader: %s\n", what);
    std::abort();
}

// Takes everything its stream gives, in odd-sized steps, with a bound far
// above any chunk so that a runaway section would show.
class Collector final : public IStateComponent
{
public:
    tresult getState(IBStream *stream) override
    {
        int32_t written = 0;
        return stream->write(state.data(), int32_t(state.size()), &written);
    }
    tresult setState(IBStream *stream) override
    {
        state.clear();
        uint8_t buffer[13];
        int32_t got = 0;
        do {
            if (stream->read(buffer, int32_t(sizeof buffer), &got) < 0)
                return kResultFalse;
            if (got < 0 || got > int32_t(sizeof buffer))
                broken("read reported an impossible count");
            state.insert(state.end(), buffer, buffer + got);
            if (state.size() > (size_t(1) << 26))
                broken("a chunk read without end");
        } while (got > 0);
        return kResultOk;
    }
    std::vector<uint8_t> state;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto *stream = new MemoryStream(std::vector<uint8_t>(data, data + size));
    StreamRelease hold(stream);

    FUID classId;
    int64_t chunkSize = -1;
    {
        PresetFile file(stream);
        if (!file.readChunkList())
            return 0;
        if (file.entryCount() < 1 || file.entryCount() > PresetFile::kMaxEntries)
            broken("entry count out of bounds");
        // Every chunk the reader reads lies inside the file; others may not.
        for (const PresetFile::ChunkType type :
             {PresetFile::kComponentState, PresetFile::kControllerState}) {
            const PresetFile::Entry *e = file.entry(type);
            if (e
                && (e->offset < 0 || e->size < 0 || e->offset > int64_t(size)
                    || e->size > int64_t(size) - e->offset))
                broken("a read chunk outside the file");
        }
        classId = file.classId();
        if (const PresetFile::Entry *comp = file.entry(PresetFile::kComponentState))
            chunkSize = comp->size;
    }

    Collector first;
    const bool read = PresetFile::readPreset(stream, classId, first);
    if (read != (chunkSize >= 0))
        broken("read and chunk table disagree");
    if (!read)
        return 0;
    if (int64_t(first.state.size()) != chunkSize)
        broken("the component got other than its chunk");

    auto *again = new MemoryStream;
    StreamRelease holdAgain(again);
    if (!PresetFile::writePreset(again, classId, first))
        broken("a state read could not be written");
    if (again->bytes().size() != first.state.size() + 76)
        broken("rewritten file has the wrong size");
    Collector second;
    if (!PresetFile::readPreset(again, classId, second) || second.state != first.state)
        broken("rewritten file does not read back");
    return 0;
}

#pragma once

#include "effects/FUID.h"
#include "effects/IBStream.h"
#include "effects/IStateComponent.h"

#include <array>
#include <string>

namespace Quellmar::Plx {

// The chunked effect preset file (".plxpreset"): a 48-byte header ("PLX3",
// version, the class identifier as 32 hexadecimal characters, the offset of
// the chunk list), the chunks' data, and the chunk list ("List", the entry
// count, then id, offset and size of each chunk). Integers are little-endian.
// The state blocks are the plug-ins'; this class never looks inside them.
//
// A file read from disk is not trusted: every chunk must lie inside the file
// and the table holds at most 128 entries, so a damaged or hostile file can
// neither make a read leave the file nor make anything allocate.
class PresetFile
{
public:
    enum ChunkType {
        kHeader,
        kComponentState,
        kControllerState,
        kProgramData,
        kMetaInfo,
        kChunkList
    };
    using ChunkId = std::array<char, 4>;
    static const ChunkId &chunkId(ChunkType type);

    static constexpr int kMaxEntries = 128;
    static constexpr int64_t kHeaderSize = 48;
    static constexpr int kFormatVersion = 1;

    struct Entry {
        ChunkId id{};
        int64_t offset = 0;
        int64_t size = 0;
    };

    // Takes a reference on `stream` for the object's lifetime.
    explicit PresetFile(IBStream *stream);
    ~PresetFile();
    PresetFile(const PresetFile &) = delete;
    PresetFile &operator=(const PresetFile &) = delete;

    const FUID &classId() const { return m_classId; }
    void setClassId(const FUID &id) { m_classId = id; }

    int entryCount() const { return m_entryCount; }
    const Entry &entryAt(int index) const { return m_entries[size_t(index)]; }
    // The first entry of a type, or null.
    const Entry *entry(ChunkType type) const;

    // Writing, in this order.
    bool writeHeader();
    bool storeComponentState(IStateComponent &component);
    bool storeControllerState(IStateController &controller);
    bool writeChunkList();

    // Reads header and chunk list; true when the table holds at least one
    // entry and the state and controller chunks lie inside the stream.
    bool readChunkList();
    bool restoreComponentState(IStateComponent &component);
    bool restoreControllerState(IStateController &controller);

    // Whole operations on a file or a stream. Paths are in the local 8-bit
    // encoding. errno is cleared first, so that after a failure a nonzero
    // errno names the system's reason.
    //
    // A save composes the file in memory and replaces the target in one
    // atomic step: on failure the old file stays as it was.
    static bool savePresetToFile(const std::string &path, const FUID &classId,
                                 IStateComponent &component);
    static bool loadPresetFromFile(IStateComponent &component, const std::string &path,
                                   const FUID &classId);
    // 1 when the file's class is `classId`, 0 when it is another class, -1
    // when the file cannot be opened or has no valid chunk table.
    static int presetClassMatch(const std::string &path, const FUID &classId);

    static bool writePreset(IBStream *stream, const FUID &classId, IStateComponent &component,
                            IStateController *controller = nullptr);
    static bool readPreset(IBStream *stream, const FUID &classId, IStateComponent &component,
                           IStateController *controller = nullptr);

private:
    bool addEntry(ChunkType type, int64_t offset, int64_t size);
    bool storeState(ChunkType type, IStateComponent &state);
    bool restoreFrom(const Entry &chunk, IStateComponent &state, bool asComponentOfController);
    bool writeBytes(const void *data, int32_t size);
    bool readBytes(void *data, int32_t size);

    IBStream *m_stream;
    FUID m_classId;
    std::array<Entry, kMaxEntries> m_entries{};
    int m_entryCount = 0;
};

} // namespace Quellmar::Plx

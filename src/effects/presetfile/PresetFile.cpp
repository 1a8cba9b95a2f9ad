/*
 * Writes and reads a preset as a header, state chunks and a list that tells where each chunk lies.
 * Writing follows the file's order: header, component state, optional controller state, then the
 * list, whose offset is filled into the header afterwards. Reading starts with readChunkList(),
 * which checks the file and fills m_entries; the restore methods then look a chunk up with entry()
 * and hand its range to the plug-in. All steps share the stream's position, so they depend on
 * where the previous one left it.
 */
#include "effects/PresetFile.h"

#include "effects/FileStream.h"
#include "effects/ReadOnlyBStream.h"
#include "effects/StreamRelease.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace Quellmar::Plx {

namespace {

// Indexed by ChunkType, so the order must match that enum.
const std::array<PresetFile::ChunkId, 6> kChunkIds = {{
    {'P', 'L', 'X', '3'},
    {'C', 'o', 'm', 'p'},
    {'C', 'o', 'n', 't'},
    {'P', 'r', 'o', 'g'},
    {'I', 'n', 'f', 'o'},
    {'L', 'i', 's', 't'},
}};

template <typename T>
void toLittleEndian(T value, uint8_t *out)
{
    using U = std::make_unsigned_t<T>;
    // Shifting an unsigned copy gives the same bytes on any machine: a 32-bit 48 becomes 30 00 00
    // 00 in hexadecimal.
    const U u = U(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = uint8_t(u >> (8 * i));
}

template <typename T>
T fromLittleEndian(const uint8_t *in)
{
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        u |= U(in[i]) << (8 * i);
    return T(u);
}

bool acceptable(tresult result)
{
    // kNotImplemented counts as success, so a plug-in that does not support a state call does not
    // make the whole preset fail.
    return result == kResultOk || result == kNotImplemented;
}

} // namespace

const PresetFile::ChunkId &PresetFile::chunkId(ChunkType type)
{
    return kChunkIds[size_t(type)];
}

PresetFile::PresetFile(IBStream *stream) : m_stream(stream)
{
    if (m_stream)
        m_stream->addRef();
}

PresetFile::~PresetFile()
{
    if (m_stream)
        m_stream->release();
}

const PresetFile::Entry *PresetFile::entry(ChunkType type) const
{
    for (int i = 0; i < m_entryCount; ++i)
        if (m_entries[size_t(i)].id == chunkId(type))
            return &m_entries[size_t(i)];
    return nullptr;
}

bool PresetFile::writeBytes(const void *data, int32_t size)
{
    int32_t written = 0;
    // The result code and the count must both confirm the transfer; a partial one is a failure.
    return m_stream->write(data, size, &written) == kResultOk && written == size;
}

bool PresetFile::readBytes(void *data, int32_t size)
{
    int32_t got = 0;
    return m_stream->read(data, size, &got) == kResultOk && got == size;
}

bool PresetFile::addEntry(ChunkType type, int64_t offset, int64_t size)
{
    if (m_entryCount >= kMaxEntries)
        return false;
    m_entries[size_t(m_entryCount++)] = Entry{chunkId(type), offset, size};
    return true;
}

bool PresetFile::writeHeader()
{
    if (!m_stream)
        return false;
    int64_t at = -1;
    if (m_stream->seek(0, IBStream::kSeekSet, &at) != kResultOk || at != 0)
        return false;
    uint8_t version[4];
    toLittleEndian<int32_t>(kFormatVersion, version);
    const std::string classText = m_classId.toString();
    int32_t written = 0;
    // The list's offset is unknown until the states are written, so zeros reserve its eight bytes
    // for writeChunkList().
    const uint8_t noListYet[8] = {};
    return writeBytes(chunkId(kHeader).data(), 4) && writeBytes(version, 4)
        && acceptable(m_stream->write(classText.data(), FUID::kTextLength, &written))
        && written == FUID::kTextLength && writeBytes(noListYet, 8);
}

bool PresetFile::storeState(ChunkType type, IStateComponent &state)
{
    // Refused before the plug-in writes anything: a type is stored once at most, and a full table
    // could not record the chunk.
    if (!m_stream || entry(type) || m_entryCount >= kMaxEntries)
        return false;
    int64_t offset = 0;
    if (m_stream->tell(&offset) != kResultOk || !acceptable(state.getState(m_stream)))
        return false;
    // The size is the distance the position moved: a state that starts at 48 and ends at 148 is
    // recorded as offset 48, size 100. The plug-in must therefore leave the stream at the end of
    // its data.
    int64_t end = 0;
    if (m_stream->tell(&end) != kResultOk || end < offset)
        return false;
    return addEntry(type, offset, end - offset);
}

bool PresetFile::storeComponentState(IStateComponent &component)
{
    return storeState(kComponentState, component);
}

bool PresetFile::storeControllerState(IStateController &controller)
{
    return storeState(kControllerState, controller);
}

bool PresetFile::writeChunkList()
{
    if (!m_stream)
        return false;
    // The list starts at the current position, so the states must be stored before this call.
    int64_t listAt = 0;
    if (m_stream->tell(&listAt) != kResultOk)
        return false;
    uint8_t word[8];
    toLittleEndian<int64_t>(listAt, word);
    int64_t at = -1;
    // The offset field starts at 40, after 4 bytes of id, 4 of version and 32 of class text.
    if (m_stream->seek(40, IBStream::kSeekSet, &at) != kResultOk || at != 40
        || !writeBytes(word, 8))
        return false;
    // Without this return to the end of the data, the list would overwrite the first chunk, right
    // behind the header.
    if (m_stream->seek(listAt, IBStream::kSeekSet, &at) != kResultOk || at != listAt)
        return false;
    toLittleEndian<int32_t>(m_entryCount, word);
    if (!writeBytes(chunkId(kChunkList).data(), 4) || !writeBytes(word, 4))
        return false;
    for (int i = 0; i < m_entryCount; ++i) {
        const Entry &e = m_entries[size_t(i)];
        // A record is the id at 0, the offset at 4 and the size at 12. With two chunks the list
        // takes 8 + 2 * 20 = 48 bytes.
        uint8_t record[20];
        std::memcpy(record, e.id.data(), 4);
        toLittleEndian<int64_t>(e.offset, record + 4);
        toLittleEndian<int64_t>(e.size, record + 12);
        if (!writeBytes(record, 20))
            return false;
    }
    return true;
}

bool PresetFile::readChunkList()
{
    // Emptied first, so that a failed read leaves no entries from an earlier one.
    m_entryCount = 0;
    m_entries = {};
    if (!m_stream)
        return false;
    // The stream's length bounds every offset read from it.
    int64_t streamSize = -1;
    if (m_stream->seek(0, IBStream::kSeekEnd, &streamSize) != kResultOk || streamSize < 0)
        return false;
    int64_t at = -1;
    if (m_stream->seek(0, IBStream::kSeekSet, &at) != kResultOk || at != 0)
        return false;

    char id[4];
    uint8_t version[4];
    if (!readBytes(id, 4) || std::memcmp(id, chunkId(kHeader).data(), 4) != 0
        || !readBytes(version, 4))
        return false;
    // The extra zero byte ends the text, which fromString() measures with strlen.
    char classText[FUID::kTextLength + 1] = {};
    int32_t got = 0;
    if (!acceptable(m_stream->read(classText, FUID::kTextLength, &got)) || got != FUID::kTextLength)
        return false;
    uint8_t word[8];
    if (!readBytes(word, 8))
        return false;
    // In a 100-byte stream the latest offset accepted is 92. Subtracting 8 from the stream size,
    // instead of adding it to this value, avoids an overflow.
    const int64_t listAt = fromLittleEndian<int64_t>(word);
    // The list's id and count must fit inside the stream.
    if (listAt <= 0 || listAt > streamSize - 8)
        return false;
    if (m_stream->seek(listAt, IBStream::kSeekSet, &at) != kResultOk || at != listAt)
        return false;

    // A text that is not 32 characters long leaves the identifier at zero.
    m_classId = FUID();
    m_classId.fromString(classText);

    if (!readBytes(id, 4) || std::memcmp(id, chunkId(kChunkList).data(), 4) != 0
        || !readBytes(word, 4))
        return false;
    const int32_t declared = fromLittleEndian<int32_t>(word);
    // A negative count becomes 0 and a count above 128 becomes 128, so the loop stays within
    // m_entries.
    const int count = declared < 0 ? 0 : declared > kMaxEntries ? kMaxEntries : int(declared);
    for (int i = 0; i < count; ++i) {
        uint8_t record[20];
        // A list that ends early keeps its complete records: a count of 3 with only two records
        // present gives two entries.
        if (!readBytes(record, 20))
            break;
        Entry e;
        std::memcpy(e.id.data(), record, 4);
        e.offset = fromLittleEndian<int64_t>(record + 4);
        e.size = fromLittleEndian<int64_t>(record + 12);
        // A chunk the reader reads (state or controller) outside the file is
        // damage (or an attack): refuse the file. Other entries are never
        // read and may point anywhere.
        const bool inside = e.offset >= 0 && e.size >= 0 && e.offset <= streamSize
            && e.size <= streamSize - e.offset;
        // The size was compared with the room left behind the offset, so no sum can overflow: in a
        // 200-byte stream, offset 150 allows a size of up to 50.
        if (!inside && (e.id == chunkId(kComponentState) || e.id == chunkId(kControllerState))) {
            m_entryCount = 0;
            return false;
        }
        m_entries[size_t(m_entryCount++)] = e;
    }
    return m_entryCount > 0;
}

bool PresetFile::restoreFrom(const Entry &chunk, IStateComponent &state,
                             bool asComponentOfController)
{
    auto *section = new ReadOnlyBStream(m_stream, chunk.offset, chunk.size);
    StreamRelease hold(section);
    // The cast is valid only because restoreControllerState() passes an IStateController whenever
    // the flag is true; a new caller must do the same.
    const tresult result = asComponentOfController
        ? static_cast<IStateController &>(state).setComponentState(section)
        : state.setState(section);
    return acceptable(result);
}

bool PresetFile::restoreComponentState(IStateComponent &component)
{
    const Entry *chunk = entry(kComponentState);
    return chunk && restoreFrom(*chunk, component, false);
}

bool PresetFile::restoreControllerState(IStateController &controller)
{
    // The controller follows the component's state first and reads its own chunk second. A preset
    // without a component chunk fails here, while one without a controller chunk succeeds.
    const Entry *component = entry(kComponentState);
    if (!component || !restoreFrom(*component, controller, true))
        return false;
    const Entry *own = entry(kControllerState);
    return !own || restoreFrom(*own, controller, false);
}

bool PresetFile::writePreset(IBStream *stream, const FUID &classId, IStateComponent &component,
                             IStateController *controller)
{
    PresetFile file(stream);
    file.setClassId(classId);
    // A failure part-way leaves the bytes already written in the stream.
    if (!file.writeHeader() || !file.storeComponentState(component))
        return false;
    if (controller && !file.storeControllerState(*controller))
        return false;
    return file.writeChunkList();
}

bool PresetFile::readPreset(IBStream *stream, const FUID &classId, IStateComponent &component,
                            IStateController *controller)
{
    PresetFile file(stream);
    // The class is compared before any state is handed over, so a preset of another effect leaves
    // the component and controller untouched.
    if (!file.readChunkList() || !(file.classId() == classId))
        return false;
    if (!file.restoreComponentState(component))
        return false;
    // By now the component has its new state, and a failure in the controller does not take it
    // back.
    return !controller || file.restoreControllerState(*controller);
}

bool PresetFile::loadPresetFromFile(IStateComponent &component, const std::string &path,
                                    const FUID &classId)
{
    errno = 0;
    FileStream *stream = FileStream::open(path.c_str(), "rb");
    if (!stream)
        return false;
    StreamRelease hold(stream);
    return readPreset(stream, classId, component);
}

int PresetFile::presetClassMatch(const std::string &path, const FUID &classId)
{
    FileStream *stream = FileStream::open(path.c_str(), "rb");
    if (!stream)
        return -1;
    StreamRelease hold(stream);
    PresetFile file(stream);
    if (!file.readChunkList())
        return -1;
    // Only the header and list were read, so a file can be tested against several classes without
    // changing any effect.
    return file.classId() == classId ? 1 : 0;
}

} // namespace Quellmar::Plx

// The save of a preset file; apart from the rest of PresetFile because it
// goes through the program's atomic file writer (Qt), while reading and
// writing streams needs nothing but the C++ library.

#include "effects/PresetFile.h"

#include "app/AtomicFileWriter.h"
#include "effects/MemoryStream.h"
#include "effects/StreamRelease.h"

#include <QFile>

#include <cerrno>

namespace Quellmar::Plx {

bool PresetFile::savePresetToFile(const std::string &path, const FUID &classId,
                                  IStateComponent &component)
{
    errno = 0;
    auto *memory = new MemoryStream;
    StreamRelease hold(memory);
    if (!writePreset(memory, classId, component))
        return false;
    const auto &bytes = memory->bytes();
    const QByteArray data(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    return AtomicFileWriter::save(QFile::decodeName(QByteArray::fromStdString(path)), data);
}

} // namespace Quellmar::Plx

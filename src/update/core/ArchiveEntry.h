#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// One entry name of an update archive, judged before anything is written.
// The name becomes a path below the destination folder only when it cannot
// reach outside it: absolute names, drive letters, ".." components, NUL bytes,
// over-long names and symbolic-link entries are refused.
struct ArchiveEntry {
    enum class Kind { File, Folder, Refused };
    static constexpr int kMaxNameBytes = 511; // the name buffer holds 512 bytes with its terminator

    Kind kind = Kind::Refused;
    QString path; // relative, "/"-separated, without "." parts; a folder's without the trailing "/"
    QString refusal; // why a refused name is refused

    bool isRefused() const { return kind == Kind::Refused; }

    // `rawName` is the name as stored (any bytes, its declared length);
    // `versionMadeBy` and `externalAttributes` are the entry's fields of the
    // central directory, which carry the Unix file type.
    static ArchiveEntry inspect(const QByteArray &rawName, uint32_t versionMadeBy = 0,
                                uint32_t externalAttributes = 0);

    // Whether a stored name is UTF-8 (and is decoded as such); other names are
    // Shift-JIS. Overlong forms, surrogates and code points past U+10FFFF are
    // not UTF-8.
    static bool isUtf8(const QByteArray &rawName);

    // Shift-JIS lead bytes: the byte after one belongs to the same character.
    static bool isShiftJisLead(unsigned char byte)
    {
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    }
};

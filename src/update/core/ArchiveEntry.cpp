#include "update/ArchiveEntry.h"

#include <QStringDecoder>
#include <QStringList>
#include <QUtf8StringView>

#include <cctype>

namespace {

ArchiveEntry refused(const char *why)
{
    ArchiveEntry entry;
    entry.refusal = QString::fromLatin1(why);
    return entry;
}

// Names that are not UTF-8 come from systems with a Shift-JIS code page.
QString decodeName(const QByteArray &bytes, bool utf8)
{
    if (utf8)
        return QString::fromUtf8(bytes);
    QStringDecoder shiftJis("Shift_JIS");
    if (shiftJis.isValid()) {
        const QString text = shiftJis.decode(bytes);
        if (!shiftJis.hasError())
            return text;
    }
    return QString::fromLocal8Bit(bytes);
}

constexpr uint32_t kUnixHost = 3;
constexpr uint32_t kFileTypeMask = 0170000;
constexpr uint32_t kSymlinkType = 0120000;

} // namespace

ArchiveEntry ArchiveEntry::inspect(const QByteArray &rawName, uint32_t versionMadeBy,
                                   uint32_t externalAttributes)
{
    if (rawName.isEmpty())
        return refused("empty name");
    if (rawName.size() > kMaxNameBytes)
        return refused("name too long");
    if (rawName.contains('\0'))
        return refused("NUL in name");
    if ((versionMadeBy >> 8) == kUnixHost
        && ((externalAttributes >> 16) & kFileTypeMask) == kSymlinkType)
        return refused("symbolic link");

    // Backslashes are separators, except the second byte of a Shift-JIS
    // character in a name that is not UTF-8.
    const bool utf8 = isUtf8(rawName);
    QByteArray name = rawName;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (!utf8 && isShiftJisLead(byte))
            ++i; // the trail byte stays as it is
        else if (byte == '\\')
            name[i] = '/';
    }

    const bool folder = name.size() >= 2 && name.endsWith('/');
    if (name.startsWith('/'))
        return refused("absolute name");
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return refused("drive letter");

    const QString text = decodeName(name, utf8);
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return refused("parent folder in name");
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.isEmpty())
        return refused("empty name");

    ArchiveEntry entry;
    entry.kind = folder ? Kind::Folder : Kind::File;
    entry.path = parts.join(QLatin1Char('/'));
    return entry;
}

bool ArchiveEntry::isUtf8(const QByteArray &rawName)
{
    // Qt's check refuses overlong forms, surrogates and code points past U+10FFFF.
    return QUtf8StringView(rawName).isValidUtf8();
}

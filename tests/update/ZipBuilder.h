#pragma once

// Builds small ZIP archives for the tests, including the kinds an honest
// archiver never writes: symbolic links, names with NUL bytes, damaged data.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <minizip/zip.h>
#include <zlib.h>

class ZipBuilder
{
public:
    static constexpr char kNulMark[] = "\xfe\xfd\xfc";

    struct Entry {
        QByteArray name;
        QByteArray data;
        unsigned unixMode = 0100644; // file type and permissions; 0120777 for a symlink
        int method = Z_DEFLATED;
    };

    ZipBuilder &add(const QByteArray &name, const QByteArray &data = {},
                    unsigned unixMode = 0100644, int method = Z_DEFLATED)
    {
        m_entries.append({name, data, unixMode, method});
        return *this;
    }

    // Writes the archive; kNulMark in a name becomes three NUL bytes in the
    // written file (the writer takes C strings).
    bool write(const QString &path) const
    {
        zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        if (!zip)
            return false;
        for (const Entry &e : m_entries) {
            zip_fileinfo info{};
            info.external_fa = uLong(e.unixMode) << 16;
            const int versionMadeBy = (3 << 8) | 20; // Unix host
            if (zipOpenNewFileInZip4_64(zip, e.name.constData(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, e.method, e.method ? Z_DEFAULT_COMPRESSION : 0, 0,
                                        -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                        versionMadeBy, 0, 0)
                != ZIP_OK)
                return false;
            if (!e.data.isEmpty()
                && zipWriteInFileInZip(zip, e.data.constData(), unsigned(e.data.size())) != ZIP_OK)
                return false;
            zipCloseFileInZip(zip);
        }
        if (zipClose(zip, nullptr) != ZIP_OK)
            return false;
        return patch(path, kNulMark, QByteArray(3, '\0'));
    }

    // Replaces every occurrence of `from` by `to` (same length) in the file.
    static bool patch(const QString &path, const QByteArray &from, const QByteArray &to)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = file.readAll();
        bytes.replace(from, to);
        file.seek(0);
        return file.write(bytes) == bytes.size();
    }

private:
    QList<Entry> m_entries;
};

#pragma once

#include <QString>

#include <functional>

// The bytes free for an unprivileged writer on the file system that holds a
// path, which bounds what a download or an extraction may write there.
class FreeSpace
{
public:
    // Room kept free on the disk: a transfer or extraction never fills it.
    static constexpr qint64 kReserveBytes = qint64(64) << 20;

    // Bytes available at `path` (a file or folder, which need not exist yet;
    // its nearest existing folder is asked); -1 when unknown.
    static qint64 bytesAvailable(const QString &path);
    // What may be written at `path`: the free bytes less the reserve, never
    // below 0; `fallback` when the free bytes are unknown.
    static qint64 writableBytes(const QString &path, qint64 fallback);

    // Test seam: answers bytesAvailable() while set.
    using Probe = std::function<qint64(const QString &)>;
    static void setProbe(Probe probe);
};

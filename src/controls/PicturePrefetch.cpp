/*
 * Decodes each file in its own asynchronous task and keeps the futures in a map keyed by path.
 * start() fills the map, take() removes one entry and clear() empties it. Each touches the map
 * only under lock() and waits for decoding only after letting the lock go.
 */
#include "controls/PicturePrefetch.h"

#include <QHash>
#include <QImageReader>

#include <future>
#include <mutex>

namespace {

std::mutex &lock()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, std::shared_future<QImage>> &pending()
{
    static QHash<QString, std::shared_future<QImage>> images;
    return images;
}

QImage decode(const QString &file)
{
    QImageReader reader(file);
    return reader.read(); // null when the file is missing or unreadable
}

} // namespace

void PicturePrefetch::start(const QStringList &paths)
{
    const std::lock_guard guard(lock());
    for (const QString &file : paths) {
        if (file.isEmpty() || pending().contains(file))
            continue;
        // The explicit async policy starts decoding now; the default policy may defer it until
        // get().
        pending().insert(file, std::async(std::launch::async, decode, file).share());
    }
}

std::optional<QImage> PicturePrefetch::take(const QString &file)
{
    std::shared_future<QImage> image;
    {
        const std::lock_guard guard(lock());
        const auto found = pending().find(file);
        if (found == pending().end())
            return std::nullopt;
        // This copy keeps the result alive after the entry is erased.
        image = *found;
        pending().erase(found);
    }
    QImage decoded = image.get();
    if (decoded.isNull())
        return std::nullopt; // decoded again the ordinary way, which reports it
    return decoded;
}

void PicturePrefetch::clear()
{
    QHash<QString, std::shared_future<QImage>> dropped;
    {
        const std::lock_guard guard(lock());
        // Swapping empties the map at once, so the waits below block no other caller.
        dropped.swap(pending());
    }
    for (const std::shared_future<QImage> &image : std::as_const(dropped))
        image.wait();
}

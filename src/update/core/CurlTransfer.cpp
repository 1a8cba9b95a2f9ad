/*
 * Runs each libcurl transfer on a worker thread and brings its outcome back to the owner's thread.
 * start() fills a Work and passes it to run(), where curl_easy_perform() calls writeData() for
 * arriving data and transferInfo() for progress and cancellation. m_cancel is atomic because both
 * threads use it, while m_running is changed in start() and in the queued closing call, not by the
 * worker itself.
 */
#include "update/CurlTransfer.h"

#include <QIODevice>
#include <QMetaObject>
#include <QPointer>

#include <curl/curl.h>

#include <atomic>
#include <mutex>

// The worker shares ownership of this object, but sink, owner and cancel are plain pointers that
// must stay valid until the worker is joined.
struct CurlTransfer::Work {
    QByteArray url;
    QIODevice *sink = nullptr;
    Options options;
    qint64 written = 0;
    bool tooLarge = false;
    qint64 lastReceived = -1;
    CurlTransfer *owner = nullptr; // only for queued calls back into its thread
    std::atomic<bool> *cancel = nullptr;
};

namespace {

// The limit is checked before the write, so a block that crosses it is dropped whole: with
// maxBytes 1000 and 900 written, 100 more bytes pass but 200 are refused.
size_t writeData(char *data, size_t size, size_t count, void *user)
{
    auto *work = static_cast<CurlTransfer::Work *>(user);
    const size_t bytes = size * count;
    // A short write makes libcurl stop with CURLE_WRITE_ERROR.
    if (work->options.maxBytes > 0 && work->written + qint64(bytes) > work->options.maxBytes) {
        // Tells this stop apart from a failed disk write, which ends with the same libcurl code.
        work->tooLarge = true;
        return 0;
    }
    const qint64 written = work->sink->write(data, qint64(bytes));
    if (written > 0)
        work->written += written;
    return written < 0 ? 0 : size_t(written);
}

int transferInfo(void *user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto *work = static_cast<CurlTransfer::Work *>(user);
    if (work->cancel->load())
        return 1; // CURLE_ABORTED_BY_CALLBACK
    // lastReceived starts at -1, so the first call reports even 0 bytes; later calls without new
    // data queue nothing.
    if (qint64(received) != work->lastReceived) {
        work->lastReceived = qint64(received);
        const qint64 got = qint64(received);
        const qint64 size = qint64(total);
        QMetaObject::invokeMethod(
            work->owner, [owner = work->owner, got, size] { emit owner->progress(got, size); },
            Qt::QueuedConnection);
    }
    return 0;
}

std::once_flag g_libraryOnce;
std::atomic<bool> g_libraryReady{false};

} // namespace

void CurlTransfer::Library::initialise()
{
    std::call_once(g_libraryOnce, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_libraryReady = true;
    });
}

CurlTransfer::Library::~Library()
{
    if (g_libraryReady)
        curl_global_cleanup();
}

CurlTransfer::CurlTransfer(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<CurlTransfer::Result>();
}

CurlTransfer::~CurlTransfer()
{
    stop();
}

void CurlTransfer::stop()
{
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CurlTransfer::start(const QUrl &url, QIODevice *sink, const Options &options)
{
    // A worker that has ended is still joinable, and assigning over a joinable std::thread
    // terminates the program. The flag is reset only after the join, so an earlier cancel is not
    // lost to the old worker.
    if (m_worker.joinable())
        m_worker.join();
    m_cancel = false;
    m_running = true;
    auto work = std::make_shared<Work>();
    QUrl address = url;
    address.setScheme(url.scheme().toLower());
    work->url = address.toEncoded();
    work->sink = sink;
    work->options = options;
    work->owner = this;
    work->cancel = &m_cancel;
    Library::initialise();
    m_worker = std::thread([this, work] { run(work); });
}

void CurlTransfer::run(std::shared_ptr<Work> work)
{
    Result result;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.curlCode = CURLE_FAILED_INIT;
    } else {
        curl_easy_setopt(curl, CURLOPT_URL, work->url.constData());
        // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
        // The first address may be FTP, but a redirect may lead only to HTTP or HTTPS.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        const Options &options = work->options;
        // A file announced larger than the limit is refused before its data.
        if (options.maxBytes > 0)
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
        if (options.rateWindow > 0 && options.minimumRate > 0) {
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(options.minimumRate));
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.rateWindow));
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, work.get());
        // Progress calls are off by default; without this, transferInfo() would not run and
        // cancel() would have no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferInfo);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, work.get());

        const CURLcode code = curl_easy_perform(curl);
        result.curlCode = int(code);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.responseCode);
        // The string belongs to the curl handle, so it is copied before the handle is cleaned up.
        char *effective = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            result.effectiveUrl = QString::fromUtf8(effective);
        result.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
        result.hostNotFound = code == CURLE_COULDNT_RESOLVE_HOST;
        result.tooLarge = code == CURLE_FILESIZE_EXCEEDED || work->tooLarge;
        result.tooSlow = code == CURLE_OPERATION_TIMEDOUT;
        if (code != CURLE_OK)
            result.errorText =
                QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        curl_easy_cleanup(curl);
    }
    if (result.effectiveUrl.isEmpty())
        result.effectiveUrl = QString::fromUtf8(work->url);

    // m_running is cleared before the signal, so a slot connected directly already sees
    // isRunning() as false. Destroying the object discards a call that is still queued.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            m_running = false;
            emit finished(result);
        },
        Qt::QueuedConnection);
}

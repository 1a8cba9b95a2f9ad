#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

class QIODevice;

// One FTP or HTTP(S) transfer over libcurl into a file, run by a worker thread
// of its own so the user-interface thread never waits. The worker only calls
// libcurl and writes the data as it arrives (nothing is held in memory);
// progress and the result reach the owner's thread as queued signals.
// Destroying the object cancels the transfer and waits for the worker.
class CurlTransfer : public QObject
{
    Q_OBJECT

public:
    struct Result {
        int curlCode = 0;      // CURLcode
        long responseCode = 0; // HTTP status or FTP reply code
        QString errorText;     // libcurl's description, empty on success
        QString effectiveUrl;  // the address after redirects
        bool cancelled = false;
        bool hostNotFound = false;
        bool tooLarge = false; // more than Options::maxBytes, announced or received
        bool tooSlow = false;  // below the minimum rate over its window
        bool ok() const { return curlCode == 0; }
    };

    // libcurl's process-wide set-up: made once, when the first transfer
    // starts (it loads and sets up the TLS libraries, memory and start-up
    // time a run without a transfer never needs), and undone when main()'s
    // Library ends, after every transfer has.
    struct Library {
        Library() = default;
        ~Library();
        // Sets libcurl up once; called on the user-interface thread before a
        // transfer's own thread starts.
        static void initialise();
        Library(const Library &) = delete;
        Library &operator=(const Library &) = delete;
    };

    struct Options {
        qint64 maxBytes = 0; // above 0: a longer file is refused (tooLarge)
        int minimumRate = 0; // bytes per second, averaged over rateWindow
        int rateWindow = 0;  // seconds; 0: no minimum rate
    };

    explicit CurlTransfer(QObject *parent = nullptr);
    ~CurlTransfer() override;

    // Starts fetching `url` into `sink` (opened for writing, not touched by
    // the caller until finished() or stop()). HTTP status codes of 400 and
    // above are failures.
    void start(const QUrl &url, QIODevice *sink, const Options &options);
    // Asks a running transfer to stop; finished() still comes, with
    // cancelled set.
    void cancel() { m_cancel = true; }
    // Cancels and waits until the worker has ended: afterwards nothing
    // touches the sink any more. finished() may still be queued.
    void stop();
    bool isRunning() const { return m_running; }

    // The protocols an update transfer may use.
    static constexpr char kProtocols[] = "http,https,ftp";

signals:
    // Bytes received so far and the total when known (0 otherwise); only
    // sent when the received count changes.
    void progress(qint64 received, qint64 total);
    void finished(const CurlTransfer::Result &result);

public:
    // What the worker works on (defined with it).
    struct Work;

private:
    void run(std::shared_ptr<Work> work);

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};

Q_DECLARE_METATYPE(CurlTransfer::Result)

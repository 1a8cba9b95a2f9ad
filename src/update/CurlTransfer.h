#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <thread>

class QIODevice;

// One FTP or HTTP(S) transfer over libcurl, run by a worker thread of its own
// so the user-interface thread never waits. The worker only calls libcurl and
// writes the data; progress and the result reach the owner's thread as queued
// signals. Destroying the object cancels the transfer and waits for the worker.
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
        bool ok() const { return curlCode == 0; }
    };

    // libcurl's process-wide set-up, made once in main() before any thread
    // starts and undone when the program ends.
    struct Library {
        Library();
        ~Library();
        Library(const Library &) = delete;
        Library &operator=(const Library &) = delete;
    };

    explicit CurlTransfer(QObject *parent = nullptr);
    ~CurlTransfer() override;

    // Starts fetching `url`. With `sink` (opened for writing, not touched by
    // the caller until finished()) the data is written as it arrives;
    // without, it is collected in body(). `port`, when above 0, replaces the
    // port of the address. HTTP status codes of 400 and above are failures.
    void start(const QUrl &url, QIODevice *sink = nullptr, int port = 0);
    // Stops a running transfer; finished() still comes, with cancelled set.
    void cancel() { m_cancel = true; }
    bool isRunning() const { return m_running; }

    // The HTTP body once finished() has come (transfers without a sink).
    QByteArray takeBody() { return std::move(m_body); }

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
    QByteArray m_body;
};

Q_DECLARE_METATYPE(CurlTransfer::Result)

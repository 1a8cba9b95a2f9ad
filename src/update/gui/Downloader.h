#pragma once

#include "update/CurlTransfer.h"
#include "update/SaveAsDialog.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

class QProgressDialog;
class QTemporaryFile;
class QWidget;

// Fetches one file from an FTP or HTTP(S) address into a folder and reports
// the saved path. The transfer runs in a worker (CurlTransfer); everything
// here runs in the user-interface thread. Downloads that show progress share
// one dialog, whose Cancel stops them all; a transfer that makes no progress
// for the stall time-out, or less than the minimum rate over it, is stopped
// with a warning. An FTP transfer connects to the port its address names, 21
// when it names none. The data goes into a temporary file beside the target,
// never into memory, and no further than the disk's free space allows; it
// replaces the target only once the transfer has completed, and an existing
// file is replaced only when the user says so (or, with autoRename, never).
class Downloader : public QObject
{
    Q_OBJECT

public:
    // A transfer that makes no progress for this long is stopped.
    static constexpr std::chrono::milliseconds kStallTimeout{60000};

    Downloader(QWidget *parent, bool showProgress,
               std::chrono::milliseconds stallTimeout = kStallTimeout);
    ~Downloader() override;

    void download(const QString &url, const QString &folder);
    void setAutoRename(bool on) { m_autoRename = on; }
    // The rate (bytes per second) a transfer must keep up over the stall time.
    static constexpr int kMinimumRate = 1024;

    // The progress dialog shared by all running downloads, or null.
    static QProgressDialog *sharedProgress();
    // Where the user is asked for another name for a file that exists (the
    // file dialog unless another is given).
    void setSaveAsDialog(std::shared_ptr<SaveAsDialog> dialog) { m_saveAs = std::move(dialog); }

signals:
    // Once per download: the saved file's path, or empty when nothing was saved.
    void finished(const QStringList &files);

public slots:
    void canceled();
    void transferTimeout();
    void closeProgress();

private slots:
    void downloadedProgress(qint64 received, qint64 total);
    void transferFinished(const CurlTransfer::Result &result);

private:
    void startHttp(const QUrl &url);
    void startFtp(const QUrl &url);
    // Opens the temporary file in `folder` and starts the transfer into it.
    void startTransfer(const QUrl &url, const QString &folder);
    void finishHttp(const CurlTransfer::Result &result);
    void finishFtp(const CurlTransfer::Result &result);
    // Tells the user why a failed transfer saved nothing (no message after
    // Cancel).
    void reportFailure(const CurlTransfer::Result &result);
    // Whether fileName may be saved; tells the user why not.
    bool acceptFileName();
    // Closes the temporary file and puts it in place of `path`; false (told
    // to the user) when that failed.
    bool keep(const QString &path);
    void discardPart();
    // The path to save fileName under, asking the user when it exists; empty
    // when nothing is to be saved.
    QString targetPath();
    QString askSavePath(const QString &suggested);
    void report(const QStringList &files);

    QWidget *m_parent;
    std::shared_ptr<SaveAsDialog> m_saveAs = std::make_shared<SaveAsDialog>();
    bool m_showProgress;
    CurlTransfer m_transfer;
    bool m_ftp = false;
    // The data as it arrives, beside where it is to be saved.
    std::unique_ptr<QTemporaryFile> m_part;
    QString m_target; // FTP: the path chosen before the transfer
    QString m_address;
    QString m_fileName;
    QString m_folder;
    bool m_aborted = false;
    bool m_autoRename = false;
    bool m_firstProgress = true;
    bool m_usesProgress = false;
    qint64 m_lastReceived = 0;
    QTimer m_timer;
};

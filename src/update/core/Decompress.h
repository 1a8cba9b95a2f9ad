#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

// Extracts one ZIP archive into a folder. `extract` runs in a worker thread;
// `cancel` may be called from any other. Every entry name is checked before
// anything is written (ArchiveEntry), so an archive with one name that could
// reach outside the folder writes nothing at all. The entry count and the
// bytes written are capped, the bytes by the cap and by the free disk space:
// the sizes the archive declares are judged before anything is written, and
// the bytes are counted as they are inflated, since a declared size can lie.
class Decompress : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxEntries = 20000;
    static constexpr qint64 kDefaultMaxBytes = qint64(4) << 30;

    explicit Decompress(QObject *parent = nullptr);

    void setLimits(int maxEntries, qint64 maxBytes)
    {
        m_maxEntries = maxEntries;
        m_maxBytes = maxBytes;
    }

    // Extracts `archive` into `destination` (a folder that ends with "/")
    // and lists the extracted files' paths in `files`. On failure or cancel
    // `files` is emptied and errorMessage() says why; files already written
    // stay on disk.
    bool extract(const QString &archive, const QString &destination, QStringList *files);

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    QString errorMessage() const { return m_errorMessage; }

    static QString corruptedMessage(const QString &archive);
    static QString folderMessage();
    // An archive whose files would take more than may be written.
    static QString tooLargeMessage(const QString &archive, qint64 needed, qint64 allowed);

signals:
    void progress(int unzipped, int total);

private:
    bool extractEntries(void *zip, const QString &archive, const QString &destination, qint64 total,
                        QStringList *files);
    bool writeEntry(void *zip, const QString &path, qint64 *written);

    std::atomic<bool> m_cancelled{false};
    QString m_errorMessage;
    int m_maxEntries = kDefaultMaxEntries;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_allowedBytes = kDefaultMaxBytes; // this extraction's: cap and free space
};

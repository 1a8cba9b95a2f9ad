#pragma once

#include "update/Decompress.h"

#include <QString>
#include <QStringList>
#include <QThread>

// Extracts one archive in a thread of its own, into a new folder beside it
// named after it ("pkg.zip" -> "pkg/", or "pkg1/", "pkg2/", ... when that
// exists). The Decompress belongs to the thread that made this object; its
// progress reaches it as queued calls.
class DecompressThread : public QThread
{
    Q_OBJECT

public:
    explicit DecompressThread(const QString &archive, QObject *parent = nullptr);
    ~DecompressThread() override;

    Decompress *decompress() { return &m_decompress; }
    QString archivePath() const { return m_archive; }
    // Valid once the thread has finished.
    QStringList extractedFiles() const { return m_files; }
    QString errorMessage() const { return m_errorMessage; }
    QString destination() const { return m_destination; }

    // The first free folder for `archive`'s contents, ending with "/".
    static QString destinationFor(const QString &archive);

signals:
    void progress(int unzipped, int total);

public slots:
    void unzipProgress(int unzipped, int total);

protected:
    void run() override;

private:
    Decompress m_decompress;
    QString m_archive;
    QStringList m_files;
    QString m_errorMessage;
    QString m_destination;
};

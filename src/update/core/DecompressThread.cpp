#include "update/DecompressThread.h"

#include <QDir>
#include <QFileInfo>

DecompressThread::DecompressThread(const QString &archive, QObject *parent)
    : QThread(parent), m_archive(archive)
{
    connect(&m_decompress, &Decompress::progress, this, &DecompressThread::unzipProgress,
            Qt::QueuedConnection);
}

DecompressThread::~DecompressThread()
{
    m_decompress.cancel();
    wait();
}

QString DecompressThread::destinationFor(const QString &archive)
{
    const QFileInfo info(archive);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString folder = base;
    for (int n = 1; QFileInfo::exists(folder); ++n)
        folder = base + QString::number(n);
    return folder + QLatin1Char('/');
}

void DecompressThread::unzipProgress(int unzipped, int total)
{
    emit progress(unzipped, total);
}

void DecompressThread::run()
{
    m_destination = destinationFor(m_archive);
    if (!QDir().mkpath(m_destination)) {
        m_errorMessage = Decompress::folderMessage();
        return;
    }
    if (!m_decompress.extract(m_archive, m_destination, &m_files)) {
        m_errorMessage = m_decompress.errorMessage();
        // The folder is this extraction's own (made above under a free name).
        // A refused or damaged archive's output is garbage: it goes whole.
        // After Cancel the files already written stay.
        if (m_decompress.isCancelled())
            QDir().rmdir(m_destination);
        else
            QDir(m_destination).removeRecursively();
    }
}

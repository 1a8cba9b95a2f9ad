#include "update/DownloadPrg.h"

#include "update/Downloader.h"

DownloadPrg::DownloadPrg(QWidget *parent, const QString &address, const QString &folder,
                         bool install, const PackageRecord *record, const QString &name)
    : m_parent(parent),
      m_downloader(new Downloader(parent, true)),
      m_address(address),
      m_folder(folder),
      m_install(install),
      m_record(record ? *record : PackageRecord()),
      m_name(name)
{
    // The downloader is this step's: it goes with it, which also releases the
    // shared progress dialog.
    m_downloader->setParent(this);
    connect(m_downloader, &Downloader::finished, this, &DownloadPrg::finish);
}

void DownloadPrg::start()
{
    m_downloader->download(m_address, m_folder);
}

void DownloadPrg::finish(const QStringList &files)
{
    bool ok = false;
    if (!files.isEmpty()) {
        m_savedPath = files.first();
        ok = afterDownload();
    }
    emit finished(ok);
}

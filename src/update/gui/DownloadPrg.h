#pragma once

#include "update/PackageRecord.h"
#include "update/UpdateAction.h"

#include <QString>
#include <QStringList>

class Downloader;
class QWidget;

// Downloads one package of the update dialog into the chosen folder.
class DownloadPrg : public UpdateAction
{
    Q_OBJECT

public:
    DownloadPrg(QWidget *parent, const QString &address, const QString &folder, bool install,
                const PackageRecord *record, const QString &name);

    void start() override;

    bool install() const { return m_install; }
    const PackageRecord &record() const { return m_record; }
    QString name() const { return m_name; }
    QString savedPath() const { return m_savedPath; }
    Downloader *downloader() const { return m_downloader; }

public slots:
    void finish(const QStringList &files);

protected:
    // What happens with the saved file; the step's result.
    virtual bool afterDownload() { return true; }
    QWidget *parentWidget() const { return m_parent; }

private:
    QWidget *m_parent;
    Downloader *m_downloader;
    QString m_address;
    QString m_folder;
    bool m_install;
    PackageRecord m_record;
    QString m_name;
    QString m_savedPath;
};

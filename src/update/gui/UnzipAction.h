#pragma once

#include "update/DownloadedItem.h"
#include "update/UpdateAction.h"

#include <QList>
#include <QMap>

class DecompressThread;
class QProgressDialog;
class QWidget;

// The unpack step: extracts every downloaded ZIP archive at the same time,
// each in its own thread, and puts an install step for each archive into the
// update's action list, after itself and in the order of the packages'
// groups.
class UnzipAction : public UpdateAction
{
    Q_OBJECT

public:
    UnzipAction(QWidget *parent, QList<DownloadedItem *> &items, QList<UpdateAction *> &actions);
    ~UnzipAction() override;

    void start() override;
    QProgressDialog *progressDialog() const { return m_dialog; }

    // The program to start among the extracted files: the shortest path of
    // those with an installer suffix, the earlier on equal lengths.
    static QString launchTarget(const QStringList &files);

public slots:
    void unzipProgress(int unzipped, int total);
    void unzipFinished();
    void canceled();

private:
    void insertLauncher(UpdateAction *launcher, const PackageRecord &record);

    QWidget *m_parent;
    QList<DownloadedItem *> &m_items;
    QList<UpdateAction *> &m_actions;
    QProgressDialog *m_dialog;
    QList<DecompressThread *> m_running;
    QMap<DecompressThread *, int> m_reported;
    bool m_reportedEnd = false;
};

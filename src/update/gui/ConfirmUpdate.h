#pragma once

#include "update/DownloadedItem.h"
#include "update/HostCheck.h"
#include "update/InstalledVersions.h"
#include "update/UpdatePackage.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QProgressDialog;
class QWidget;
class UpdateAction;
class ConfirmUpdateDlg;

// One run of the online update: fetches the update document, lists the
// packages newer than what is installed, checks the download host, lets the
// user choose in the update dialog, downloads the chosen packages at the
// same time, and then unpacks and installs them one step after another.
// finish() says the run has ended, whatever the outcome.
class ConfirmUpdate : public QObject
{
    Q_OBJECT

public:
    // `hostCheckLimit`: how long the download host check may take.
    explicit ConfirmUpdate(QWidget *parent,
                           std::chrono::milliseconds hostCheckLimit = HostCheck::kTimeLimit);
    ~ConfirmUpdate() override;

    void check(const InstalledVersions &versions);

    bool isFetching() const { return m_reply; }
    QProgressDialog *busyDialog() const { return m_busy; }
    const UpdatePackageList &packages() const { return m_packages; }
    const QList<UpdateAction *> &actions() const { return m_actions; }

    // Test seam: called with the dialog after the packages are added; its
    // answer replaces exec() (QDialog::Accepted or Rejected).
    using DialogHook = std::function<int(ConfirmUpdateDlg &)>;
    static void setDialogHook(DialogHook hook);

signals:
    void finish();

public slots:
    void replyFinished();
    void onAction();
    void finished(bool ok);
    void downloadFinished(bool ok);
    void hostCheckFinished(bool ok);
    void canceled();

private:
    void clearActions();
    bool deviceAllowsUpdate() const;
    void startAction(UpdateAction *action);
    void refuseDocument();

    QList<UpdateAction *> m_actions;
    QWidget *m_parent;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_document; // as much of it as has come
    bool m_documentTooLong = false;
    int m_started = 0;
    int m_finished = 0;
    InstalledVersions m_versions;
    UpdatePackageList m_packages;
    HostCheck *m_hostCheck;
    QProgressDialog *m_busy;
    QList<DownloadedItem *> m_items;
    // Downloads still running: they go with the check when it is destroyed
    // before they report.
    QList<QPointer<UpdateAction>> m_running;
};

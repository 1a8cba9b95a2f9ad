#include "update/ConfirmUpdate.h"

#include "device/IMemoryApi.h"
#include "device/SetupData.h"
#include "update/AboutView.h"
#include "update/ConfirmUpdateDlg.h"
#include "update/DownloadPrg.h"
#include "update/HostCheck.h"
#include "update/UnzipAction.h"
#include "update/UpdateInfoParser.h"
#include "update/UpdateMessages.h"
#include "update/UpdateSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QUrl>

#include <utility>

namespace {

ConfirmUpdate::DialogHook &dialogHook()
{
    static ConfirmUpdate::DialogHook hook;
    return hook;
}

} // namespace

ConfirmUpdate::ConfirmUpdate(QWidget *parent, std::chrono::milliseconds hostCheckLimit)
    : QObject(parent),
      m_parent(parent),
      m_network(new QNetworkAccessManager(this)),
      m_hostCheck(new HostCheck(this, hostCheckLimit))
{
    m_busy = new QProgressDialog(tr("Checking new software..."), tr("Cancel"), 0, 0, parent);
    m_busy->setObjectName(QStringLiteral("UpdateBusyDialog"));
    m_busy->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_busy->setWindowTitle(QStringLiteral("ctrlDesk KX460"));
    m_busy->setWindowModality(Qt::ApplicationModal);
    m_busy->setAutoClose(false);
    m_busy->setAutoReset(false);
    // A progress dialog shows itself after its minimum duration unless told
    // otherwise; this one is shown only while a fetch runs.
    m_busy->cancel();
    m_busy->hide();
}

ConfirmUpdate::~ConfirmUpdate()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    clearActions();
    for (const QPointer<UpdateAction> &download : std::as_const(m_running))
        delete download.data();
    delete m_busy;
}

void ConfirmUpdate::setDialogHook(DialogHook hook)
{
    dialogHook() = std::move(hook);
}

void ConfirmUpdate::clearActions()
{
    qDeleteAll(m_actions);
    m_actions.clear();
    qDeleteAll(m_items);
    m_items.clear();
}

void ConfirmUpdate::check(const InstalledVersions &versions)
{
    if (m_reply)
        return;
    m_versions = versions;
    clearActions();
    m_started = 0;
    m_finished = 0;

    QNetworkRequest request{QUrl(UpdateSettings::documentAddress())};
    m_reply = m_network->get(request);
    // The document is a few kilobytes: a longer answer (announced or sent) is
    // stopped at the cap and ends as a connection error. It is taken from the
    // reply as it arrives, and the reply's small read buffer holds the
    // network back meanwhile, so no more than the cap is ever kept.
    m_document.clear();
    m_documentTooLong = false;
    m_reply->setReadBufferSize(qint64(64) * 1024);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_reply
            && m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                > UpdateSettings::kMaxDocumentBytes)
            refuseDocument();
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply)
            return;
        m_document += m_reply->read(UpdateSettings::kMaxDocumentBytes + 1 - m_document.size());
        if (m_document.size() > UpdateSettings::kMaxDocumentBytes)
            refuseDocument();
    });
    connect(m_reply, &QNetworkReply::finished, this, &ConfirmUpdate::replyFinished);
    connect(m_busy, &QProgressDialog::canceled, this, &ConfirmUpdate::canceled);
    m_busy->reset();
    m_busy->setRange(0, 0);
    m_busy->show();
}

void ConfirmUpdate::replyFinished()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    m_busy->disconnect(this);
    m_busy->hide();
    reply->deleteLater();

    if (!m_documentTooLong)
        m_document += reply->read(UpdateSettings::kMaxDocumentBytes + 1 - m_document.size());
    const QByteArray document = std::exchange(m_document, {});
    const bool tooLong = m_documentTooLong || document.size() > UpdateSettings::kMaxDocumentBytes;
    switch (tooLong ? QNetworkReply::UnknownContentError : reply->error()) {
    case QNetworkReply::NoError:
        m_packages = parseUpdateInfo(document, m_versions);
        if (!m_packages.isEmpty()) {
            connect(m_hostCheck, &HostCheck::finished, this, &ConfirmUpdate::hostCheckFinished);
            m_hostCheck->check(QUrl(m_packages.first().file));
            return;
        }
        UpdateMessages::information(m_parent, UpdateMessages::latestVersion());
        break;
    case QNetworkReply::ContentNotFoundError:
        UpdateMessages::information(m_parent, UpdateMessages::latestVersion());
        break;
    default:
        // Also a document stopped at the cap (aborted; a Cancel ends before).
        UpdateMessages::warning(m_parent, UpdateMessages::internetError());
        break;
    }
    emit finish();
}

void ConfirmUpdate::refuseDocument()
{
    // Ends the fetch; replyFinished() tells the user.
    m_documentTooLong = true;
    m_document.clear();
    m_reply->abort();
}

void ConfirmUpdate::canceled()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Cancelling ends the check silently: the aborted reply reports nothing.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_busy->disconnect(this);
    m_busy->hide();
    emit finish();
}

bool ConfirmUpdate::deviceAllowsUpdate() const
{
    // Only through the about view, and only while the device link is up: the
    // driver reports a nonzero state then.
    auto *about = qobject_cast<AboutView *>(m_parent);
    if (!about)
        return true;
    kxdriver::IMemoryApi *memory = about->setupData() ? about->setupData()->memoryApi() : nullptr;
    return memory && memory->QueryState() != 0;
}

void ConfirmUpdate::hostCheckFinished(bool ok)
{
    m_hostCheck->disconnect(this);
    if (!ok || m_packages.isEmpty()) {
        UpdateMessages::warning(m_parent, UpdateMessages::internetError());
        emit finish();
        return;
    }
    auto *dialog = new ConfirmUpdateDlg(m_parent);
    for (const UpdatePackage &package : std::as_const(m_packages))
        dialog->addPackage(package);
    const int result = dialogHook() ? dialogHook()(*dialog) : dialog->exec();
    if (result != QDialog::Accepted || !deviceAllowsUpdate()) {
        delete dialog;
        emit finish();
        return;
    }
    dialog->appendDownloads(m_actions);
    delete dialog;

    m_started = int(m_actions.size());
    if (m_started == 0) {
        emit finish();
        return;
    }
    // The downloads run at the same time; each is disposed of as it reports.
    const QList<UpdateAction *> downloads = m_actions;
    m_actions.clear();
    m_running.clear();
    for (UpdateAction *action : downloads)
        m_running.append(action);
    for (UpdateAction *action : downloads) {
        connect(action, &UpdateAction::finished, this, &ConfirmUpdate::downloadFinished);
        action->start();
    }
}

void ConfirmUpdate::downloadFinished(bool ok)
{
    auto *download = qobject_cast<DownloadPrg *>(sender());
    if (!download)
        return;
    if (ok && download->install())
        m_items.append(new DownloadedItem{download->savedPath(), download->record()});
    download->deleteLater();
    ++m_finished;
    if (m_finished != m_started)
        return;
    if (ok) {
        if (!m_items.isEmpty()) {
            m_actions.append(new UnzipAction(m_parent, m_items, m_actions));
            onAction();
            return;
        }
        UpdateMessages::information(m_parent, UpdateMessages::downloadCompleted());
    }
    emit finish();
}

void ConfirmUpdate::startAction(UpdateAction *action)
{
    connect(action, &UpdateAction::finished, this, &ConfirmUpdate::finished, Qt::UniqueConnection);
    action->start();
}

void ConfirmUpdate::onAction()
{
    if (m_actions.isEmpty()) {
        emit finish();
        return;
    }
    startAction(m_actions.first());
}

void ConfirmUpdate::finished(bool ok)
{
    auto *action = qobject_cast<UpdateAction *>(sender());
    if (!ok) {
        // The failed step and those behind it stay until the next check.
        emit finish();
        return;
    }
    if (action && !m_actions.isEmpty() && m_actions.first() == action) {
        m_actions.removeFirst();
        action->deleteLater();
    }
    if (m_actions.isEmpty()) {
        emit finish();
        return;
    }
    startAction(m_actions.first());
}

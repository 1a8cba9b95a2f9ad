/*
 * Takes one transfer from address to saved file. download() joins the shared progress dialog,
 * resets the per-transfer state and branches by scheme: FTP settles the target name first and
 * writes into the open file, while HTTP receives the whole body and names the file afterwards.
 * Both paths end in report(), with the saved path or an empty list. A single-shot timer, restarted
 * by progress calls, catches stalls. The dialog and its user count are statics shared by the
 * instances without a lock, so this code must stay on the user-interface thread.
 */
#include "update/Downloader.h"

#include "app/MyMessageBox.h"
#include "update/UpdateMessages.h"
#include "update/UpdateSettings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

namespace {

// A QPointer turns null by itself when the dialog is deleted, for instance together with its
// parent widget, so users of it test it first.
QPointer<QProgressDialog> &sharedDialog()
{
    static QPointer<QProgressDialog> dialog;
    return dialog;
}

// Raised by download() and lowered by closeProgress(), which deletes the dialog when the count is
// back at 0.
int &sharedUsers()
{
    static int users = 0;
    return users;
}

Downloader::SaveDialog &saveDialogHook()
{
    static Downloader::SaveDialog hook;
    return hook;
}

// The last path component of an address, never one that names a folder.
QString fileNameOf(const QUrl &url)
{
    // Decoding comes first, so "%2E%2E" is recognised as ".." and an encoded slash counts as a
    // separator. "/pub/a%20b.zip" gives "a b.zip"; a path ending in "/" gives an empty name, which
    // callers treat as nothing to save.
    const QString name = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

} // namespace

Downloader::Downloader(QWidget *parent, bool showProgress)
    : QObject(parent), m_parent(parent), m_showProgress(showProgress)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(UpdateSettings::stallTimeoutMs());
    connect(&m_timer, &QTimer::timeout, this, &Downloader::transferTimeout);
    connect(&m_transfer, &CurlTransfer::progress, this, &Downloader::downloadedProgress);
    connect(&m_transfer, &CurlTransfer::finished, this, &Downloader::transferFinished);
}

Downloader::~Downloader()
{
    // An FTP transfer was given a plain pointer to the file, so it is told to stop before the file
    // is closed and freed.
    m_transfer.cancel();
    if (m_target) {
        m_target->close();
        m_target.reset();
    }
    closeProgress();
}

QProgressDialog *Downloader::sharedProgress()
{
    return sharedDialog();
}

void Downloader::setSaveDialog(SaveDialog dialog)
{
    saveDialogHook() = std::move(dialog);
}

void Downloader::download(const QString &url, const QString &folder)
{
    // Answered at once, during the call and before the dialog is touched.
    if (url.isEmpty()) {
        emit finished({});
        return;
    }
    if (m_showProgress) {
        ++sharedUsers();
        m_usesProgress = true;
        if (!sharedDialog()) {
            auto *dialog = new QProgressDialog(tr("Downloading..."), tr("Cancel"), 0, 1, m_parent);
            dialog->setObjectName(QStringLiteral("DownloadProgress"));
            dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
            dialog->setWindowTitle(QStringLiteral("ctrlDesk KX460"));
            // The dialog must not close or reset itself on reaching its maximum, because another
            // download may still extend the range.
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            dialog->setMinimumDuration(0);
            dialog->setValue(0);
            sharedDialog() = dialog;
        }
        connect(sharedDialog(), &QProgressDialog::canceled, this, &Downloader::canceled);
        sharedDialog()->show();
    }
    m_folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    m_firstProgress = true;
    m_lastReceived = 0;
    m_aborted = false;

    const QUrl address(url);
    // Whatever is not a valid ftp address, including one without a scheme, takes the HTTP route.
    if (address.isValid() && address.scheme().toLower() == QLatin1String("ftp"))
        startFtp(address);
    else
        startHttp(QUrl(url, QUrl::TolerantMode));
}

void Downloader::startHttp(const QUrl &url)
{
    m_ftp = false;
    m_transfer.start(url);
    m_timer.start();
}

void Downloader::startFtp(const QUrl &url)
{
    // The file is named before the transfer, so the overwrite question comes
    // first and the data goes straight to the file.
    m_ftp = true;
    m_fileName = fileNameOf(url);
    const QString path = m_fileName.isEmpty() ? QString() : targetPath();
    if (path.isEmpty()) {
        report({});
        return;
    }
    m_target = std::make_unique<QFile>(path);
    if (!m_target->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        UpdateMessages::critical(m_parent, m_target->errorString());
        m_target.reset();
        report({});
        return;
    }
    // Every FTP transfer uses the one configured port (21): a port written in
    // the address is not used.
    m_transfer.start(url, m_target.get(), UpdateSettings::ftpPort());
    m_timer.start();
}

void Downloader::downloadedProgress(qint64 received, qint64 total)
{
    // Each progress call starts the stall period afresh. After an abort the timer stays stopped,
    // so no second warning can follow.
    m_timer.stop();
    if (m_aborted)
        return;
    if (QProgressDialog *dialog = m_usesProgress ? sharedDialog().data() : nullptr) {
        if (m_firstProgress && total > 0) {
            // Each transfer adds its size once, at the first call that knows it. A new dialog
            // starts with maximum 1, so totals of 1000 and 500 make it 1501. The sum is capped
            // because the dialog counts in int.
            dialog->setMaximum(int(qMin<qint64>(dialog->maximum() + total, INT_MAX)));
            m_firstProgress = false;
        }
        // The value is the sum over all downloads, so only the growth since this transfer's last
        // call is added: at value 300, with 100 received before and 250 now, it becomes 450.
        dialog->setValue(
            int(qMin<qint64>(dialog->value() + received - m_lastReceived, dialog->maximum())));
    }
    m_lastReceived = received;
    m_timer.start();
}

void Downloader::transferFinished(const CurlTransfer::Result &result)
{
    m_timer.stop();
    if (m_ftp)
        finishFtp(result);
    else
        finishHttp(result);
}

void Downloader::finishHttp(const CurlTransfer::Result &result)
{
    QByteArray body = m_transfer.takeBody();
    if (!result.ok()) {
        // Aborts stay silent here: the user asked for them, or transferTimeout() shows its own
        // warning.
        if (!m_aborted && !result.cancelled)
            UpdateMessages::warning(m_parent, UpdateMessages::networkError());
        report({});
        return;
    }
    // Named after the result's effective address, which can differ from the requested one after a
    // redirect.
    m_fileName = fileNameOf(QUrl(result.effectiveUrl));
    const QString path = m_fileName.isEmpty() ? QString() : targetPath();
    if (path.isEmpty()) {
        report({});
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        UpdateMessages::critical(m_parent, file.errorString());
        report({});
        return;
    }
    QString message;
    if (file.write(body) < body.size())
        message = tr("Disk is full.");
    // Forces buffered data out, so a write that fails only at this point still shows in error()
    // before the file is closed.
    file.flush();
    if (file.error() != QFile::NoError)
        message = tr("Failed to write file (%1).").arg(path);
    file.close();
    if (!message.isEmpty()) {
        // A partly written file is removed, so it cannot be taken for a complete package.
        file.remove();
        UpdateMessages::critical(m_parent, message);
        report({});
        return;
    }
    report({path});
}

void Downloader::finishFtp(const CurlTransfer::Result &result)
{
    // Read now, because m_target is reset further down.
    const QString path = m_target ? m_target->fileName() : QString();
    if (!result.ok()) {
        // The partial file is removed before any message box opens.
        if (m_target) {
            m_target->close();
            m_target->remove();
            m_target.reset();
        }
        if (!m_aborted && !result.cancelled) {
            if (result.hostNotFound)
                UpdateMessages::warning(m_parent, UpdateMessages::internetError());
            else
                UpdateMessages::warning(m_parent,
                                        result.errorText.isEmpty() ? UpdateMessages::networkError()
                                                                   : result.errorText);
        }
        report({});
        return;
    }
    bool written = false;
    if (m_target && !m_aborted) {
        m_target->close();
        if (m_target->error() != QFile::NoError) {
            m_target->remove();
            UpdateMessages::critical(m_parent, tr("Failed to write file (%1).").arg(path));
        } else {
            written = true;
        }
    }
    m_target.reset();
    report(written ? QStringList{path} : QStringList{});
}

void Downloader::report(const QStringList &files)
{
    // Callers return straight after this without touching a member, because a receiver may dispose
    // of this object in response. Keep it the last step of each path.
    emit finished(files);
}

// A free name is used as it is. With auto-rename an existing "a.b.zip" leads to "a.b1.zip", then
// "a.b2.zip", without a question. Otherwise Yes removes the old file and reuses its path, No opens
// the save dialog, and any other answer gives an empty path. A folder or a read-only file of that
// name goes straight to the save dialog.
QString Downloader::targetPath()
{
    const QString path = m_folder + m_fileName;
    const QFileInfo existing(path);
    if (!existing.exists())
        return path;

    const QFileInfo name(m_fileName);
    if (m_autoRename) {
        const QString suffix =
            name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
        for (int n = 1;; ++n) {
            const QString candidate =
                m_folder + name.completeBaseName() + QString::number(n) + suffix;
            if (!QFileInfo::exists(candidate))
                return candidate;
        }
    }
    if (existing.isFile() && existing.isWritable()) {
        MyMessageBox box(m_parent, QMessageBox::Question,
                         m_fileName + tr(" already exists.\nDo you want to overwrite it?"),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                         QMessageBox::Yes);
        const QMessageBox::StandardButton answer = box.run();
        if (m_parent)
            m_parent->repaint();
        // Looked up again, because the dialog may have gone while the message box was open.
        if (sharedDialog())
            sharedDialog()->repaint();
        if (answer == QMessageBox::Yes) {
            QFile::remove(path);
            return path;
        }
        if (answer != QMessageBox::No)
            return {};
    }
    return askSavePath(path);
}

QString Downloader::askSavePath(const QString &suggested)
{
    QString chosen = saveDialogHook()
        ? saveDialogHook()(m_parent, suggested)
        : QFileDialog::getSaveFileName(m_parent, QString(), suggested);
    if (chosen.isEmpty())
        return {};
    // The download's own suffix is kept: for "a.zip", a choice of "b" becomes "b.zip" and "b.txt"
    // becomes "b.txt.zip", while "b.ZIP" is left alone.
    const QString suffix = QFileInfo(m_fileName).suffix();
    if (QFileInfo(chosen).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        chosen += QLatin1Char('.') + suffix;
    return chosen;
}

void Downloader::canceled()
{
    m_timer.stop();
    if (!m_transfer.isRunning())
        return;
    // Set before the cancel, so late progress calls no longer restart the timer and the finish
    // handlers show no message.
    m_aborted = true;
    // The worker stops at its next progress call; finished() then reports an
    // empty list without a message.
    m_transfer.cancel();
}

void Downloader::transferTimeout()
{
    if (!m_transfer.isRunning())
        return;
    QWidget *parent = m_parent;
    canceled();
    // This object may be gone when the box returns (its owner disposes of it
    // once it has reported): nothing of it is used after this line.
    UpdateMessages::warning(parent, UpdateMessages::networkError());
}

void Downloader::closeProgress()
{
    if (!m_usesProgress)
        return;
    // Cleared first, so a second call, such as the destructor's after an explicit one, does not
    // lower the count again.
    m_usesProgress = false;
    QProgressDialog *dialog = sharedDialog();
    if (!dialog || sharedUsers() <= 0)
        return;
    --sharedUsers();
    // Must come before close(): closing a QProgressDialog emits canceled, which would otherwise be
    // taken for the user's Cancel.
    disconnect(dialog, &QProgressDialog::canceled, this, &Downloader::canceled);
    if (sharedUsers() == 0) {
        dialog->close();
        dialog->setValue(0);
        delete dialog;
    }
}

#include "update/Downloader.h"

#include "app/MyMessageBox.h"
#include "update/FreeSpace.h"
#include "update/UpdateMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

QPointer<QProgressDialog> &sharedDialog()
{
    static QPointer<QProgressDialog> dialog;
    return dialog;
}

int &sharedUsers()
{
    static int users = 0;
    return users;
}

// The last path component of an address, never one that names a folder.
QString fileNameOf(const QUrl &url)
{
    const QString name = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

// Moves `from` to `to`, replacing a file there in one step; across file
// systems the data is copied beside `to` first, so `to` is never half
// written.
bool replaceFile(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    QFile source(from);
    QSaveFile copy(to);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return false;
    }
    if (!copy.open(QIODevice::WriteOnly)) {
        *error = copy.errorString();
        return false;
    }
    char buffer[64 * 1024];
    for (qint64 got; (got = source.read(buffer, sizeof buffer)) > 0;) {
        if (copy.write(buffer, got) != got)
            break;
    }
    if (source.error() != QFile::NoError || !copy.commit()) {
        *error = copy.errorString();
        return false;
    }
    source.remove();
    return true;
}

} // namespace

Downloader::Downloader(QWidget *parent, bool showProgress, std::chrono::milliseconds stallTimeout)
    : QObject(parent), m_parent(parent), m_showProgress(showProgress)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(stallTimeout);
    connect(&m_timer, &QTimer::timeout, this, &Downloader::transferTimeout);
    connect(&m_transfer, &CurlTransfer::progress, this, &Downloader::downloadedProgress);
    connect(&m_transfer, &CurlTransfer::finished, this, &Downloader::transferFinished);
}

Downloader::~Downloader()
{
    // The worker writes into the temporary file: it ends before the file goes.
    m_transfer.stop();
    discardPart();
    closeProgress();
}

QProgressDialog *Downloader::sharedProgress()
{
    return sharedDialog();
}

void Downloader::download(const QString &url, const QString &folder)
{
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
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            dialog->setMinimumDuration(0);
            dialog->setValue(0);
            sharedDialog() = dialog;
        }
        connect(sharedDialog(), &QProgressDialog::canceled, this, &Downloader::canceled);
        sharedDialog()->show();
    }
    m_address = url;
    m_folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    m_firstProgress = true;
    m_lastReceived = 0;
    m_aborted = false;

    const QUrl address(url);
    if (address.isValid() && address.scheme().toLower() == QLatin1String("ftp"))
        startFtp(address);
    else
        startHttp(QUrl(url, QUrl::TolerantMode));
}

void Downloader::startHttp(const QUrl &url)
{
    // The file is named by the address the transfer ends at (after
    // redirects); the data waits in the download folder until then.
    m_ftp = false;
    startTransfer(url, m_folder);
}

void Downloader::startFtp(const QUrl &url)
{
    // The file is named before the transfer, so the overwrite question comes
    // first; the old file stays until the new one is complete.
    m_ftp = true;
    m_fileName = fileNameOf(url);
    if (!acceptFileName()) {
        report({});
        return;
    }
    m_target = targetPath();
    if (m_target.isEmpty()) {
        report({});
        return;
    }
    startTransfer(url, QFileInfo(m_target).absolutePath());
}

void Downloader::startTransfer(const QUrl &url, const QString &folder)
{
    m_part = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(QStringLiteral(".kx460-download-XXXXXX.part")));
    if (!m_part->open()) {
        UpdateMessages::critical(m_parent, m_part->errorString());
        m_part.reset();
        report({});
        return;
    }
    CurlTransfer::Options options;
    // Without a known free space the file system's own limit still stops it.
    options.maxBytes = FreeSpace::writableBytes(folder, 0);
    if (options.maxBytes == 0 && FreeSpace::bytesAvailable(folder) >= 0) {
        discardPart();
        UpdateMessages::critical(m_parent, UpdateMessages::diskFull());
        report({});
        return;
    }
    options.minimumRate = kMinimumRate;
    options.rateWindow = qMax(1, (m_timer.interval() + 999) / 1000);
    m_transfer.start(url, m_part.get(), options);
    m_timer.start();
}

void Downloader::downloadedProgress(qint64 received, qint64 total)
{
    m_timer.stop();
    if (m_aborted)
        return;
    if (QProgressDialog *dialog = m_usesProgress ? sharedDialog().data() : nullptr) {
        if (m_firstProgress && total > 0) {
            dialog->setMaximum(int(qMin<qint64>(dialog->maximum() + total, INT_MAX)));
            m_firstProgress = false;
        }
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
    if (!result.ok()) {
        reportFailure(result);
        return;
    }
    m_fileName = fileNameOf(QUrl(result.effectiveUrl));
    if (!acceptFileName()) {
        discardPart();
        report({});
        return;
    }
    const QString path = targetPath();
    if (path.isEmpty() || !keep(path)) {
        discardPart();
        report({});
        return;
    }
    report({path});
}

void Downloader::finishFtp(const CurlTransfer::Result &result)
{
    if (!result.ok()) {
        reportFailure(result);
        return;
    }
    if (m_aborted || !keep(m_target)) {
        discardPart();
        report({});
        return;
    }
    report({m_target});
}

void Downloader::reportFailure(const CurlTransfer::Result &result)
{
    discardPart();
    // After Cancel or the stall time-out there is nothing more to say.
    const bool told = m_aborted || result.cancelled;
    if (result.tooLarge)
        UpdateMessages::critical(m_parent, UpdateMessages::diskFull());
    else if (!told && (!m_ftp || result.tooSlow))
        UpdateMessages::warning(m_parent, UpdateMessages::networkError());
    else if (!told && result.hostNotFound)
        UpdateMessages::warning(m_parent, UpdateMessages::internetError());
    else if (!told)
        UpdateMessages::warning(m_parent,
                                result.errorText.isEmpty() ? UpdateMessages::networkError()
                                                           : result.errorText);
    report({});
}

bool Downloader::acceptFileName()
{
    if (m_fileName.isEmpty()) {
        UpdateMessages::warning(m_parent, UpdateMessages::noFileName(m_address));
        return false;
    }
    // A name like ".profile" would hide the file, or replace a hidden one.
    if (m_fileName.startsWith(QLatin1Char('.'))) {
        UpdateMessages::warning(m_parent, UpdateMessages::hiddenFileName(m_fileName));
        return false;
    }
    return true;
}

bool Downloader::keep(const QString &path)
{
    if (!m_part)
        return false;
    m_part->flush();
    const bool written = m_part->error() == QFile::NoError;
    m_part->close();
    // A temporary file is private to its owner; the saved file is not.
    m_part->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                           | QFile::ReadGroup | QFile::ReadOther);
    QString error;
    if (!written || !replaceFile(m_part->fileName(), path, &error)) {
        qWarning("kx460-update: cannot save %s: %s", qPrintable(path), qPrintable(error));
        UpdateMessages::critical(m_parent, tr("Failed to write file (%1).").arg(path));
        return false;
    }
    // Moved into place: nothing left to remove.
    m_part->setAutoRemove(false);
    m_part.reset();
    return true;
}

void Downloader::discardPart()
{
    // The temporary file removes itself.
    m_part.reset();
}

void Downloader::report(const QStringList &files)
{
    emit finished(files);
}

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
        // The name is the server's.
        box.setTextFormat(Qt::PlainText);
        const QMessageBox::StandardButton answer = box.run();
        if (m_parent)
            m_parent->repaint();
        if (sharedDialog())
            sharedDialog()->repaint();
        // The old file is replaced once the new one is complete.
        if (answer == QMessageBox::Yes)
            return path;
        if (answer != QMessageBox::No)
            return {};
    }
    return askSavePath(path);
}

QString Downloader::askSavePath(const QString &suggested)
{
    QString chosen = m_saveAs->savePath(m_parent, suggested);
    if (chosen.isEmpty())
        return {};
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
    m_usesProgress = false;
    QProgressDialog *dialog = sharedDialog();
    if (!dialog || sharedUsers() <= 0)
        return;
    --sharedUsers();
    disconnect(dialog, &QProgressDialog::canceled, this, &Downloader::canceled);
    if (sharedUsers() == 0) {
        dialog->close();
        dialog->setValue(0);
        delete dialog;
    }
}

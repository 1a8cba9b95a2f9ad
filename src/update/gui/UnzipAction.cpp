/*
 * Unpacks the downloaded ZIP archives in parallel and queues an install step for those that hold a
 * program. start() gives each archive a thread, whose progress signals are summed into one shared
 * dialog. When a thread ends, unzipFinished() picks the program to launch and insertLauncher()
 * places its launcher in the caller's action list. m_running holds the threads not yet handled,
 * and the step reports its end once that list is empty.
 */
#include "update/UnzipAction.h"

#include "update/DecompressThread.h"
#include "update/FirmUpdater.h"
#include "update/ToolsUpdater.h"
#include "update/UpdateMessages.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

// Both lists are held by reference, so the caller must keep them alive as long as this object.
UnzipAction::UnzipAction(QWidget *parent, QList<DownloadedItem *> &items,
                         QList<UpdateAction *> &actions)
    : m_parent(parent), m_items(items), m_actions(actions)
{
    m_dialog = new QProgressDialog(tr("Extracting..."), tr("Cancel"), 0, 1, parent);
    m_dialog->setObjectName(QStringLiteral("ExtractProgress"));
    m_dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_dialog->setWindowTitle(QStringLiteral("ctrlDesk KX460"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->show();
    // Paints the dialog at once, without waiting for control to return to the event loop.
    m_dialog->repaint();
    connect(m_dialog, &QProgressDialog::canceled, this, &UnzipAction::canceled);
}

UnzipAction::~UnzipAction()
{
    for (DecompressThread *thread : std::as_const(m_running))
        delete thread; // cancels and waits
    delete m_dialog;
}

QString UnzipAction::launchTarget(const QStringList &files)
{
    // The suffix is lowercased before the lookup, so entries here must be lowercase.
    static const QStringList suffixes{"exe", "msi", "app", "mpkg", "pkg"};
    QString target;
    for (const QString &file : files) {
        if (!suffixes.contains(QFileInfo(file).suffix().toLower()))
            continue;
        // With "tools/setup.exe" (15 characters) and "setup.exe" (9) the second wins; the strict
        // comparison keeps the earlier of two equal lengths. With no match the result stays empty,
        // which unzipFinished() tests for.
        if (target.isEmpty() || file.size() < target.size())
            target = file;
    }
    return target;
}

void UnzipAction::start()
{
    m_dialog->setValue(0);
    // A range of 0 to 0 shows a busy bar until the first progress report adds a total.
    m_dialog->setMaximum(0);
    for (const DownloadedItem *item : std::as_const(m_items)) {
        if (QFileInfo(item->path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0)
            continue;
        auto *thread = new DecompressThread(item->path);
        m_running.append(thread);
        connect(thread, &QThread::finished, this, &UnzipAction::unzipFinished);
        connect(thread, &DecompressThread::progress, this, &UnzipAction::unzipProgress);
        thread->start(QThread::InheritPriority);
    }
    // Nothing to extract: the step still reports, so the check ends.
    if (m_running.isEmpty()) {
        m_dialog->hide();
        // Deferred to the event loop, so start() has returned before the signal goes out.
        QTimer::singleShot(0, this, [this] { emit finished(true); });
    }
}

void UnzipAction::unzipProgress(int unzipped, int total)
{
    auto *thread = qobject_cast<DecompressThread *>(sender());
    if (!thread || !m_running.contains(thread))
        return;
    // Threads report running counts, while the bar needs increments. A thread reporting 3 of 10
    // and then 7 of 10 adds 10 to the maximum once, then 3 and 4 to the value.
    int add = unzipped;
    if (!m_reported.contains(thread)) {
        if (total > 0)
            m_dialog->setMaximum(m_dialog->maximum() + total);
    } else {
        add = unzipped - m_reported.value(thread);
    }
    // Stored before setValue, because a report handled inside that call must already find the new
    // count.
    m_reported.insert(thread, unzipped);
    // Last: a modal dialog handles events inside setValue.
    m_dialog->setValue(m_dialog->value() + add);
}

void UnzipAction::canceled()
{
    for (DecompressThread *thread : std::as_const(m_running))
        thread->decompress()->cancel();
}

void UnzipAction::unzipFinished()
{
    auto *thread = qobject_cast<DecompressThread *>(sender());
    // Taking the thread out first also keeps it out of the canceled() call below.
    if (!thread || !m_running.removeOne(thread))
        return;
    m_reported.remove(thread);
    const bool cancelled = thread->decompress()->isCancelled();
    const QStringList files = thread->extractedFiles();
    const QString archive = thread->archivePath();
    const QString error = thread->errorMessage();
    // Everything needed has been copied out by now; the thread is still the sender of this signal,
    // so it is deleted later and not here.
    thread->deleteLater();

    // One archive that yields nothing stops the others too, before the box opens. Those then end
    // as cancelled and show no error box of this kind.
    if (!cancelled && files.isEmpty()) {
        canceled();
        UpdateMessages::critical(m_parent,
                                 error.isEmpty() ? Decompress::corruptedMessage(archive) : error);
    }

    const QString target = launchTarget(files);
    if (!files.isEmpty() && target.isEmpty())
        UpdateMessages::critical(m_parent, UpdateMessages::noProgram(archive));
    for (const DownloadedItem *item : std::as_const(m_items)) {
        if (item->path != archive || target.isEmpty())
            continue;
        UpdateAction *launcher = nullptr;
        if (item->record.isFirmware)
            launcher = new FirmUpdater(m_parent, target, item->record.groups);
        else
            launcher = new ToolsUpdater(m_parent, target, item->record.groups, item->record.name);
        insertLauncher(launcher, item->record);
        break;
    }

    // A message box above lets other threads end meanwhile: the step
    // reports once, for whichever ends last.
    if (m_running.isEmpty() && !m_reportedEnd) {
        m_reportedEnd = true;
        m_dialog->hide();
        emit finished(!cancelled);
    }
}

void UnzipAction::insertLauncher(UpdateAction *launcher, const PackageRecord &record)
{
    // Before the last launcher that shares a group with this package and
    // stands after it (compared in the smallest shared group).
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        const auto *other = qobject_cast<Launcher *>(m_actions.at(i));
        if (!other)
            continue;
        for (auto it = other->groups().cbegin(); it != other->groups().cend(); ++it) {
            if (!record.groups.contains(it.key()))
                continue;
            // If this package has order 2 in the shared group and a launcher there has 3, the new
            // one goes in front of that launcher; one with order 1 is left ahead.
            if (it.value() > record.groups.value(it.key()))
                insertAt = i;
            // The map iterates in ascending key order, so the first shared group found is the
            // smallest, and larger ones are not compared.
            break;
        }
    }
    if (insertAt < 0)
        m_actions.append(launcher);
    else
        m_actions.insert(insertAt, launcher);
}

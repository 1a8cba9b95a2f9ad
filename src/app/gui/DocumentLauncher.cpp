/*
 * Opens a file in the desktop's default application without blocking: xdg-mime is asked for a
 * handler of the file's MIME type, and only a usable answer leads on to xdg-open. The result comes
 * back through the signals noApplication or finished. Each call creates its own processes, so
 * calls can overlap.
 */
#include "app/DocumentLauncher.h"

#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QTimer>

DocumentLauncher::DocumentLauncher(QObject *parent)
    : QObject(parent),
      m_program(QStringLiteral("xdg-open")),
      m_queryProgram(QStringLiteral("xdg-mime"))
{}

void DocumentLauncher::open(const QString &path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    auto *query = new QProcess(this);
    query->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<DocumentLauncher> self(this);
    // A process that fails to start never emits finished, so that case is reported and cleaned up
    // here. Other errors, such as a crash, are left to the finished handler, which avoids a second
    // signal.
    connect(query, &QProcess::errorOccurred, query,
            [self, query, path](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                if (self)
                    emit self->noApplication(path);
                query->deleteLater();
            });
    connect(query, &QProcess::finished, query,
            [self, query, path](int exitCode, QProcess::ExitStatus status) {
                // Exit code 0 with blank output still means that no application is known.
                const bool known = status == QProcess::NormalExit && exitCode == 0
                    && !query->readAllStandardOutput().trimmed().isEmpty();
                query->deleteLater();
                if (!self)
                    return;
                if (known)
                    self->runOpener(path);
                else
                    emit self->noApplication(path);
            });
    // A query killed on timeout ends as CrashExit, so its path goes to noApplication.
    query->start(m_queryProgram, {QStringLiteral("query"), QStringLiteral("default"), type});
    // A desktop that does not answer counts as one without a viewer.
    QTimer::singleShot(kQueryTimeoutMs, query, [query] { query->kill(); });
}

void DocumentLauncher::runOpener(const QString &path)
{
    // Without a parent: ending the program or its tool area must not kill a
    // viewer that the opener runs in the foreground. The process object goes
    // when the opener has ended.
    auto *process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The process can outlive the launcher; the handlers then skip the signal but still delete the
    // process.
    const QPointer<DocumentLauncher> self(this);
    connect(process, &QProcess::errorOccurred, process,
            [self, process, path](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                if (self)
                    emit self->finished(path, false);
                process->deleteLater();
            });
    connect(process, &QProcess::finished, process,
            [self, process, path](int exitCode, QProcess::ExitStatus status) {
                // With a viewer in the foreground this comes only once it closes; exit code 3, for
                // example, reports false.
                if (self)
                    emit self->finished(path, status == QProcess::NormalExit && exitCode == 0);
                process->deleteLater();
            });
    process->start(m_program, {path});
}

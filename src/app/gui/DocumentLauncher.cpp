#include "app/DocumentLauncher.h"

#include <QPointer>
#include <QProcess>

DocumentLauncher::DocumentLauncher(QObject *parent)
    : QObject(parent), m_program(QStringLiteral("xdg-open"))
{}

void DocumentLauncher::open(const QString &path)
{
    // Without a parent: ending the program or its tool area must not kill a
    // viewer that the opener runs in the foreground. The process object goes
    // when the opener has ended.
    auto *process = new QProcess;
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
                if (self)
                    emit self->finished(path, status == QProcess::NormalExit && exitCode == 0);
                process->deleteLater();
            });
    process->start(m_program, {path});
}

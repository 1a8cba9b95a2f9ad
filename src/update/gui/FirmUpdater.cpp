/*
 * Starts the updater once the inherited confirm() and verify() have both passed, and turns the way
 * its process ends into one report.
 */
#include "update/FirmUpdater.h"

#include <QCoreApplication>

QString FirmUpdater::confirmationText()
{
    static const QString text =
        QCoreApplication::translate(
            "FirmUpdater",
            "The system starts the %1 firmware update.<BR><BR>Close other applications "
            "before updating.<BR><B>While updating, make sure to never turn off the "
            "power of the %1 or unplug the cables.</B>")
            .arg(QStringLiteral("KX460"));
    return text;
}

// A refusal in either check has already reported false, so returning is enough.
void FirmUpdater::start()
{
    // The program's own text, with its line breaks and bold warning.
    if (!confirm(confirmationText(), Qt::RichText) || !verify())
        return;
    auto *process = new QProcess(this);
    process->setObjectName(QStringLiteral("FirmwareUpdaterProcess"));
    connect(process, &QProcess::finished, this, &FirmUpdater::process_finished);
    connect(process, &QProcess::errorOccurred, this, &FirmUpdater::process_err);
    process->start(m_program, {QStringLiteral("-r")});
}

void FirmUpdater::process_finished(int exitCode, QProcess::ExitStatus status)
{
    report(status == QProcess::NormalExit && exitCode != 0);
}

// A program that cannot be started emits no finished signal, so the step ends here. A crash raises
// both signals, and report() lets the first one count.
void FirmUpdater::process_err(QProcess::ProcessError)
{
    report(false);
}

#pragma once

#include "update/Launcher.h"

#include <QProcess>

// Runs the firmware updater of a firmware package with "-r" and waits for
// it. The updater's convention: a normal exit with a code other than 0 means
// the firmware was updated.
class FirmUpdater : public Launcher
{
    Q_OBJECT

public:
    using Launcher::Launcher;
    void start() override;

    // The confirmation text, the same for every firmware step.
    static QString confirmationText();

public slots:
    void process_finished(int exitCode, QProcess::ExitStatus status);
    void process_err(QProcess::ProcessError error);
};

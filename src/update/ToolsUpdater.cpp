/*
 * Starts a package's installer as a separate process and then asks this program to close. start()
 * goes through the inherited confirm() and verify(), lets command() build the program and
 * arguments from the file's suffix, and launches them before it posts the close event.
 */
#include "update/ToolsUpdater.h"

#include "update/UpdateSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

ToolsUpdater::ToolsUpdater(QWidget *parent, const QString &program, const QMap<int, int> &groups,
                           const QString &name)
    : Launcher(parent, program, groups), m_name(name)
{}

QStringList ToolsUpdater::command(const QString &installer, bool elevate, const QString &elevation)
{
    const QString suffix = QFileInfo(installer).suffix().toLower();
    QStringList command;
    if (suffix == QLatin1String("msi")) {
        QString path = installer;
        command << QStringLiteral("msiexec.exe") << QStringLiteral("/i")
                << path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    } else if (suffix == QLatin1String("mpkg") || suffix == QLatin1String("pkg")) {
        command << QStringLiteral(
            "/System/Library/CoreServices/Installer.app/Contents/MacOS/Installer")
                << installer;
    } else {
        command << installer;
    }
    // The elevation program goes in front and the rest become its arguments: "/t/a.run" turns into
    // the elevation program followed by "/t/a.run".
    if (elevate)
        command.prepend(elevation);
    return command;
}

void ToolsUpdater::start()
{
    const QString text =
        tr("This application will terminate after the %1 installer launches.\n\nFollow the "
           "on-screen instructions to install.\n(For details, refer to the installation guide "
           "included in the compressed file. )")
            .arg(m_name);
    // A refusal by the user skips the signature check, and whichever of the two fails has already
    // reported the step.
    if (!confirm(text) || !verify())
        return;
    // The elevation program asks for the password itself; root needs none.
    const QStringList line = command(m_program, geteuid() != 0, UpdateSettings::elevationCommand());
    // Detached, so the installer keeps running after this program ends. The first entry is the
    // program, the others its arguments.
    QProcess::startDetached(line.first(), line.mid(1));
    // Every top-level window closes, so the program ends as it does when the
    // user closes it.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QCloseEvent);
    // The close event is only queued at this point, so the report goes out before any window
    // closes.
    report(true);
}

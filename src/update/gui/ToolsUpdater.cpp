#include "update/ToolsUpdater.h"

#include "update/UpdateSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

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
    // The name comes from the update document: shown as plain text.
    if (!confirm(text, Qt::PlainText) || !verify())
        return;
    // The elevation program asks for the password itself; root needs none.
    const QStringList line = command(m_program, geteuid() != 0, UpdateSettings::elevationCommand());
    QProcess::startDetached(line.first(), line.mid(1));
    report(true);
    // The program ends as with the close key: the main window closes (which
    // saves the settings) and then the event loop ends; a window that
    // refuses to close keeps the program running. Queued, so the update check
    // has ended first.
    const QPointer<QWidget> window = m_parent ? m_parent->window() : nullptr;
    QTimer::singleShot(0, QCoreApplication::instance(), [window] {
        if (!window || window->close())
            QCoreApplication::quit();
    });
}

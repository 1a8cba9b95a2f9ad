#include "app/ControlPanelLauncher.h"

#include <QProcess>
#include <QSettings>

namespace ControlPanelLauncher {

QString programPath()
{
    const QSettings driver(QSettings::NativeFormat, QSettings::SystemScope,
                           QLatin1String(kOrganisation), QLatin1String(kApplication));
    const QString folder = driver.value(QLatin1String(kPathKey)).toString();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1String(kProgram);
}

bool start()
{
    const QString program = programPath();
    // A bare "vqusb_cp" would be looked up on the search path: without a
    // recorded installation nothing is started.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {});
}

} // namespace ControlPanelLauncher

/*
 * Holds a process-wide restart flag and replaces the process image through execv. Setting the flag
 * starts nothing: the caller has to check requested() and call runAgain() itself.
 */
#include "app/InPlaceRestart.h"

#include "app/InstanceLock.h"
#include "device/LogCategories.h"

#include <QString>

#include <cerrno>
#include <unistd.h>

namespace {

bool &flag()
{
    static bool restart = false;
    return restart;
}

} // namespace

void InPlaceRestart::request()
{
    flag() = true;
}

void InPlaceRestart::cancel()
{
    flag() = false;
}

bool InPlaceRestart::requested()
{
    return flag();
}

void InPlaceRestart::runAgain(const char *programName)
{
    const QByteArray path = InstanceLock::runningExecutablePath().toLocal8Bit();
    // Copied because execv takes mutable argument strings; a null programName falls back to the
    // path.
    QByteArray name(programName ? programName : path.constData());
    char *const arguments[] = {name.data(), nullptr};
    ::execv(path.constData(), arguments);
    qCWarning(lcInstance, "cannot start the editor again (%s): %s", path.constData(),
              qPrintable(qt_error_string(errno)));
}

/*
 * Passes each step of a save to QSaveFile or the system and turns a failure into its error text.
 */
#include "SaveSteps.h"

#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

QString SaveSteps::open(QSaveFile &file)
{
    return file.open(QIODevice::WriteOnly) ? QString() : file.errorString();
}

QString SaveSteps::write(QSaveFile &file, const QByteArray &data)
{
    // A short write counts as a failure. flush() empties Qt's buffer, so that a later fsync()
    // covers these bytes.
    if (file.write(data) != data.size() || !file.flush())
        return file.errorString();
    return {};
}

QString SaveSteps::sync(QSaveFile &file)
{
    return ::fsync(file.handle()) == 0 ? QString() : qt_error_string(errno);
}

QString SaveSteps::commit(QSaveFile &file)
{
    return file.commit() ? QString() : file.errorString();
}

SaveSteps &SaveSteps::system()
{
    static SaveSteps steps;
    return steps;
}

#pragma once

// Save steps that fail at one chosen point, with the system's reason for
// that failure: the disk full half-way through the write, a failed flush, a
// rename refused. Given to AtomicFileWriter, MainWindow or SceneMemory; the
// point may change between saves.

#include "app/SaveSteps.h"

#include <QSaveFile>

#include <cerrno>

class FailingSaveSteps : public SaveSteps
{
public:
    enum class FailurePoint { None, CreateTemporary, Write, Sync, Rename };

    explicit FailingSaveSteps(FailurePoint at = FailurePoint::None) : point(at) {}

    QString open(QSaveFile &file) override
    {
        return point == FailurePoint::CreateTemporary ? qt_error_string(EACCES)
                                                      : SaveSteps::open(file);
    }
    QString write(QSaveFile &file, const QByteArray &data) override
    {
        if (point != FailurePoint::Write)
            return SaveSteps::write(file, data);
        // Half the content reaches the temporary file, as on a disk that fills up.
        file.write(data.constData(), data.size() / 2);
        return qt_error_string(ENOSPC);
    }
    QString sync(QSaveFile &file) override
    {
        return point == FailurePoint::Sync ? qt_error_string(EIO) : SaveSteps::sync(file);
    }
    QString commit(QSaveFile &file) override
    {
        return point == FailurePoint::Rename ? qt_error_string(EXDEV) : SaveSteps::commit(file);
    }

    FailurePoint point;
};

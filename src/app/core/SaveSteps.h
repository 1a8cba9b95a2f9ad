#pragma once

#include <QString>

class QByteArray;
class QSaveFile;

// The steps of an atomic save that reach the disk, each answering why it
// failed (empty when it did not). AtomicFileWriter takes them from here, so
// the objects that save files can be given steps that fail as a full disk or
// a broken file system would (tests/support/FailingSaveSteps.h).
class SaveSteps
{
public:
    virtual ~SaveSteps() = default;

    // Creates the temporary file beside the target.
    virtual QString open(QSaveFile &file);
    // Writes all of `data` and flushes it to the file.
    virtual QString write(QSaveFile &file, const QByteArray &data);
    // Flushes the file to disk (QSaveFile::commit syncs too, but does not
    // report a failed sync).
    virtual QString sync(QSaveFile &file);
    // Renames the temporary file over the target.
    virtual QString commit(QSaveFile &file);

    // The steps every save takes unless it is given others.
    static SaveSteps &system();
};

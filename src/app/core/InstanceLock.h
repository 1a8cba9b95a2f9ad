#pragma once

#include "platform/FileLock.h"

#include <QString>

// The per-user lock that tells the first running instance of a program from
// later starts. Its name comes from the program's own path (lower case, no
// backslashes, '/' as '_'), so copies installed in different folders run side
// by side. The holder records its process id in the lock file so that a second
// start can find the right window to raise.
class InstanceLock
{
public:
    enum class State {
        First,   // this process holds the lock
        Second,  // another process holds it
        Unlocked // the lock could not be created: run as first, holding nothing
    };

    explicit InstanceLock(const QString &executablePath);

    State acquire();
    // The process id the holder recorded; 0 when unknown.
    qint64 holderProcessId() const;
    QString lockFilePath() const;

    // The key of one installation: the lock's name for a program at
    // `executablePath`. The scene-name channel is named after it too.
    static std::string installationKey(const QString &executablePath);

    // The running program's path with symbolic links resolved; usable before
    // an application object exists.
    static QString runningExecutablePath();

private:
    kxplatform::FileLock m_lock;
};

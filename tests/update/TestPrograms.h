#pragma once

// Stand-ins for the programs an update package carries: shell scripts that
// record their arguments and end with a chosen exit code.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline bool writeRecordingProgram(const QString &path, int exitCode, const QString &record)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\nexit %2\n")
                   .arg(record)
                   .arg(exitCode)
                   .toUtf8());
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `data` to `path`, making its folder first.
inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
}

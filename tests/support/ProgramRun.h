#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace EndToEnd {

// What a program printed (standard output and errors together) and its exit
// code; -1 when it did not start, crashed or was ended at the time limit.
struct ProgramResult {
    int exitCode = -1;
    QString output;
};

// Runs a program to its end, `timeoutMs` at most.
ProgramResult runProgram(const QString &program, const QStringList &arguments,
                         int timeoutMs = 60000,
                         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

// The processes whose executable is `path`.
QList<qint64> processesRunning(const QString &path);

} // namespace EndToEnd

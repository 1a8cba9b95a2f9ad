#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

// Starts platform-probe from the build's program folder and waits for its first
// line.
inline QString probeProgram()
{
    return qEnvironmentVariable("KX460_BIN_DIR") + QStringLiteral("/platform-probe");
}

inline QByteArray startProbe(QProcess &process, const QStringList &arguments)
{
    process.setProgram(probeProgram());
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(5000))
        return {};
    for (int i = 0; i < 50 && !process.canReadLine(); ++i)
        process.waitForReadyRead(100);
    return process.readLine().trimmed();
}

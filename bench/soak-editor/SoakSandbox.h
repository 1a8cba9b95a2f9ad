#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The soak's private world, as tests/run-isolated.sh makes one for a test:
// XDG folders, HOME, the device socket and the device-family prefix of its
// own, in this process's environment so that every program it starts
// inherits them, and an Xvfb display of its own. Everything goes when the
// sandbox does.
class SoakSandbox
{
public:
    SoakSandbox();
    ~SoakSandbox();

    // Call before anything reads settings or folders.
    bool create(QString *error);
    bool startDisplay(QString *error);

    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString deviceSocket() const { return filePath(QStringLiteral("run/kx460-vdev.sock")); }

private:
    QTemporaryDir m_dir;
    QString m_prefix;
    QProcess m_xvfb;
};

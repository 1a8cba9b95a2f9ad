#pragma once

#include "update/Launcher.h"

#include <QStringList>

// Starts the installer of a driver or application package, with
// administrator rights through the elevation command when the user is not
// root, and then ends this program so the installer can replace it.
class ToolsUpdater : public Launcher
{
    Q_OBJECT

public:
    ToolsUpdater(QWidget *parent, const QString &program, const QMap<int, int> &groups,
                 const QString &name);
    void start() override;

    QString name() const { return m_name; }
    // The program and arguments that start `installer`, elevated when
    // `elevate` (through `elevation`).
    static QStringList command(const QString &installer, bool elevate, const QString &elevation);

private:
    QString m_name;
};

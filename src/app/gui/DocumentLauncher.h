#pragma once

#include <QObject>
#include <QString>

// Opens a document with the desktop's default application by running the
// desktop's opener ("xdg-open") on it. The opener's answer arrives afterwards, as
// finished(): not opened when it cannot be started or ends with a non-zero
// status (no application for the type, a viewer that failed). A viewer that
// stays open keeps running after the program ends.
class DocumentLauncher : public QObject
{
    Q_OBJECT

public:
    explicit DocumentLauncher(QObject *parent = nullptr);

    // The opener program, "xdg-open" unless set (tests set a stand-in).
    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }

    void open(const QString &path);

signals:
    void finished(const QString &path, bool opened);

private:
    QString m_program;
};

#pragma once

#include <QObject>
#include <QString>

// Opens a document with the desktop's default application by running the
// desktop's opener ("xdg-open") on it. First it asks the desktop
// ("xdg-mime query default TYPE") which application opens the document's type:
// with none (or no way to ask), noApplication() follows and nothing is run,
// for the opener would fall back to a web browser and fill the terminal with
// its complaints. Otherwise the opener's answer arrives as finished(): not
// opened when it cannot be started or ends with a non-zero status. What the
// opener and the viewer print goes nowhere. A viewer that stays open keeps
// running after the program ends.
class DocumentLauncher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kQueryTimeoutMs = 5000;

    explicit DocumentLauncher(QObject *parent = nullptr);

    // The opener program, "xdg-open" unless set (tests set a stand-in).
    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }
    // The program asked for the type's application, "xdg-mime" unless set; it
    // is run as PROGRAM query default MIME-TYPE.
    void setQueryProgram(const QString &program) { m_queryProgram = program; }

    void open(const QString &path);

signals:
    void finished(const QString &path, bool opened);
    void noApplication(const QString &path);

private:
    void runOpener(const QString &path);

    QString m_program;
    QString m_queryProgram;
};

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// The virtual device daemon and the editor of one end-to-end test: started
// with the environment the tests need (the editor prints its state lines and
// never starts a daemon of its own), and stopped again at the end.
//
// The start functions record failures with QVERIFY and friends; the caller
// returns when QTest::currentTestFailed().
class EditorSession
{
public:
    // Checks that the editor, the daemon, its command line, the driver
    // component and `morePrograms` are built and `tools` are installed, then
    // starts the daemon and waits until it answers.
    void startDevice(const QStringList &morePrograms = {},
                     const QStringList &tools = {QStringLiteral("xdotool")});
    // Starts the editor with `arguments`; its earlier output is forgotten.
    void startEditor(const QStringList &arguments = {});
    // The editor's log rules (QT_LOGGING_RULES) from the next start on; the
    // state lines are always among them.
    void setMoreLoggingRules(const QString &rules) { m_moreLoggingRules = rules; }
    // startDevice(), then startEditor() without arguments.
    void start(const QStringList &morePrograms = {},
               const QStringList &tools = {QStringLiteral("xdotool")});
    void stopEditor();
    // The editor, then the daemon.
    void stopAll();

    // The editor's last "kx460-state" line ("mask=... blind=..."), or empty.
    QString lastState();
    // Whether that line says no mask.
    bool ready() { return lastState() == QLatin1String("mask=none blind=0"); }

    QProcess &editor() { return m_editor; }
    // The daemon's process id (0 while it is not running).
    qint64 devicePid() const { return m_vdev.processId(); }
    QProcess &device() { return m_vdev; }
    // Everything the editor wrote on its error output since it was started.
    QByteArray editorErrors();

private:
    QProcess m_vdev;
    QProcess m_editor;
    QByteArray m_editorErr;
    QString m_moreLoggingRules;
};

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
    QProcess &device() { return m_vdev; }
    // Everything the editor has written to its error output so far.
    QByteArray editorErrors();

private:
    QProcess m_vdev;
    QProcess m_editor;
    QByteArray m_editorErr;
};

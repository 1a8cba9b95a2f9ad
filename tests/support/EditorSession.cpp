/*
 * Runs the two child processes of an end-to-end test. The daemon comes up first and is polled
 * through its command line until it answers; only then is the editor launched, with an environment
 * built here. What the editor writes on its error output is gathered in one buffer, and the state
 * queries search that buffer. Stopping goes the other way round, and each process is waited for
 * until it has ended.
 */
#include "EditorSession.h"

#include "EndToEnd.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

using namespace EndToEnd;

void EditorSession::startDevice(const QStringList &morePrograms, const QStringList &tools)
{
    const QStringList programs =
        QStringList{QStringLiteral("ctrldesk-kx460"), QStringLiteral("kx460-vdev"),
                    QStringLiteral("kx460-vdevctl"), QStringLiteral("libkx460mixer.so")}
        + morePrograms;
    for (const QString &name : programs)
        QVERIFY2(QFileInfo::exists(binary(name)), qPrintable(name));
    for (const QString &tool : tools)
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool));

    // The daemon's output goes straight to the test's own, so nothing here has to read it.
    m_vdev.setProcessChannelMode(QProcess::ForwardedChannels);
    m_vdev.start(binary(QStringLiteral("kx460-vdev")), {});
    QVERIFY(m_vdev.waitForStarted());
    // Only a null string, a failed command, keeps the wait going; an empty client list already
    // counts as an answer.
    QTRY_VERIFY_WITH_TIMEOUT(!vdevctl({QStringLiteral("clients")}).isNull(), 10000);
}

void EditorSession::startEditor(const QStringList &arguments)
{
    // A state line left from the run before would otherwise answer lastState() before the new
    // editor has written one.
    m_editorErr.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString rules = QStringLiteral("kx460.state.info=true");
    if (!m_moreLoggingRules.isEmpty())
        rules += QLatin1Char(';') + m_moreLoggingRules;
    env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    env.insert(QStringLiteral("KX460_VDEV_AUTOSTART"), QStringLiteral("0"));
    m_editor.setProcessEnvironment(env);
    m_editor.start(binary(QStringLiteral("ctrldesk-kx460")), arguments);
    QVERIFY(m_editor.waitForStarted());
}

void EditorSession::start(const QStringList &morePrograms, const QStringList &tools)
{
    startDevice(morePrograms, tools);
    // A failed QVERIFY returns only from the function it stands in, so the failure flag has to be
    // asked before going on.
    if (!QTest::currentTestFailed())
        startEditor();
}

void EditorSession::stopEditor()
{
    if (m_editor.state() == QProcess::NotRunning)
        return;
    m_editor.terminate();
    if (!m_editor.waitForFinished(5000))
        m_editor.kill();
    // kill() does not wait for the end; after a normal exit this returns at once.
    m_editor.waitForFinished();
}

void EditorSession::stopAll()
{
    stopEditor();
    if (m_vdev.state() != QProcess::NotRunning) {
        vdevctl({QStringLiteral("quit")});
        if (!m_vdev.waitForFinished(5000))
            m_vdev.kill();
        m_vdev.waitForFinished();
    }
}

QString EditorSession::lastState()
{
    return lastStateIn(editorErrors());
}

QByteArray EditorSession::editorErrors()
{
    // Each read hands out only what is new, so it is appended: a state line read by an earlier
    // call stays findable.
    m_editorErr += m_editor.readAllStandardError();
    return m_editorErr;
}

// End to end on an X display: the real editor against the real virtual
// device, ended from outside. A scene stored through the store dialog is in
// the settings file before the editor is killed with SIGKILL, and the next
// start lists it; SIGTERM and SIGHUP end the editor normally, with the
// settings file written as at its close button.

#include "EditorSession.h"
#include "EndToEnd.h"

#include "app/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <optional>

using namespace EndToEnd;

namespace {

constexpr QSize kMainWindowSize(995, 568);
constexpr QSize kStoreDialogSize(247, 472);

QString settingsPath()
{
    return QDir(NS_KXUtilities::appDataFolder()).filePath(QStringLiteral("kx460_setting.xml"));
}

// Attribute `name` of the first element `element` whose `match` is `value`.
QString attributeIn(const QString &path, const QString &element, const QString &name,
                    const QString &match, const QString &value)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element
            && (match.isEmpty() || reader.attributes().value(match) == value))
            return reader.attributes().value(name).toString();
    }
    return {};
}

} // namespace

class TstEndToEndSaves : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void storedSceneSurvivesKill();
    void terminationSignalClosesAndSaves_data();
    void terminationSignalClosesAndSaves();

private:
    void startEditor();
    bool keyUntil(const QString &keys, const std::function<bool()> &done);

    EditorSession m_session;
    ScreenWindow m_window;
};

void TstEndToEndSaves::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    m_session.startDevice();
}

void TstEndToEndSaves::init()
{
    QFile::remove(settingsPath());
}

void TstEndToEndSaves::cleanup()
{
    m_session.stopEditor();
}

void TstEndToEndSaves::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndSaves::startEditor()
{
    m_session.startEditor();
    if (QTest::currentTestFailed())
        return;
    std::optional<ScreenWindow> window;
    QTRY_VERIFY_WITH_TIMEOUT(
        (window = windowSized(m_session.editor().processId(), kMainWindowSize)), 15000);
    m_window = *window;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
}

bool TstEndToEndSaves::keyUntil(const QString &keys, const std::function<bool()> &done)
{
    return EndToEnd::keyUntil(m_window.id, keys, done);
}

void TstEndToEndSaves::storedSceneSurvivesKill()
{
    startEditor();
    if (QTest::currentTestFailed())
        return;
    // Ctrl+T: the store dialog at scene 1 with its name editor open.
    std::optional<ScreenWindow> dialog;
    QVERIFY(keyUntil(QStringLiteral("ctrl+t"), [&] {
        return (dialog = windowSized(m_session.editor().processId(), kStoreDialogSize)).has_value();
    }));
    xdotool({"windowactivate", "--sync", dialog->id});
    xdotool({"key", "--clearmodifiers", "ctrl+a"});
    xdotool({"type", "--delay", "20", "Survivor"});
    xdotool({"key", "--clearmodifiers", "Return"});
    xdotool({"key", "--clearmodifiers", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(!windowSized(m_session.editor().processId(), kStoreDialogSize), 5000);

    // Saved shortly after the store, without closing anything.
    QTRY_COMPARE_WITH_TIMEOUT(attributeIn(settingsPath(), "Scene", "name", "No", "1"),
                              QStringLiteral("Survivor"), 5000);
    ::kill(pid_t(m_session.editor().processId()), SIGKILL);
    QVERIFY(m_session.editor().waitForFinished(5000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::CrashExit);
    QCOMPARE(attributeIn(settingsPath(), "Scene", "name", "No", "1"), QStringLiteral("Survivor"));

    // The next start reads it and keeps it when it saves again at its close.
    startEditor();
    if (QTest::currentTestFailed())
        return;
    m_session.editor().terminate();
    QVERIFY(m_session.editor().waitForFinished(10000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::NormalExit);
    QCOMPARE(attributeIn(settingsPath(), "Scene", "name", "No", "1"), QStringLiteral("Survivor"));
}

void TstEndToEndSaves::terminationSignalClosesAndSaves_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("dialogOpen"); // the store dialog runs its own loop
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGTERM over the store dialog") << int(SIGTERM) << true;
}

void TstEndToEndSaves::terminationSignalClosesAndSaves()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, dialogOpen);
    startEditor();
    if (QTest::currentTestFailed())
        return;
    if (dialogOpen) {
        QVERIFY(keyUntil(QStringLiteral("ctrl+t"), [&] {
            return windowSized(m_session.editor().processId(), kStoreDialogSize).has_value();
        }));
    }
    // Nothing changed the scenes: only the close writes the settings file.
    QTest::qWait(1000);
    QVERIFY(!QFileInfo::exists(settingsPath()));
    ::kill(pid_t(m_session.editor().processId()), signalNumber);
    QVERIFY(m_session.editor().waitForFinished(10000));
    QCOMPARE(m_session.editor().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_session.editor().exitCode(), 0);
    QVERIFY(QFileInfo::exists(settingsPath()));
    QCOMPARE(attributeIn(settingsPath(), "Dev", "ID", QString(), QString()), QStringLiteral("0"));
    QVERIFY(!attributeIn(settingsPath(), "CurrentData", "sz", QString(), QString()).isEmpty());
}

QTEST_GUILESS_MAIN(TstEndToEndSaves)
#include "tst_e2e_saves.moc"

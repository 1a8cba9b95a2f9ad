// A second start brings the editor's window forward on a Wayland desktop that
// asks for activation tokens: under a headless sway, with another client's window
// in front, a second start launched with a token the compositor issued makes the
// editor's window the focused one; without a token, or with one the compositor
// never issued, the other window keeps the focus. The same for a first start's
// own launcher token, where sway is told not to focus the editor's new windows.

#include "EditorSession.h"
#include "EndToEnd.h"
#include "HeadlessSway.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace EndToEnd;

namespace {

const QString kEditor = QStringLiteral("ctrldesk-kx460");
const QString kFront = QStringLiteral("org.freedesktop.weston.flower");

} // namespace

class TestEndToEndSwayRaise : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondStartRaisesWithToken_data();
    void secondStartRaisesWithToken();
    void firstStartUsesLaunchToken_data();
    void firstStartUsesLaunchToken();

private:
    // Gives the other client's window the focus, and turns the row's "issued"
    // into a token the compositor hands out now.
    void frontWithToken(QString &token);

    HeadlessSway m_sway;
    EditorSession m_session;
    QProcess m_front;
};

void TestEndToEndSwayRaise::initTestCase()
{
    const QString front = QStandardPaths::findExecutable(QStringLiteral("weston-flower"));
    QVERIFY2(!front.isEmpty(), "weston-flower is not installed (Debian package weston)");
    QVERIFY2(QFileInfo::exists(binary(QStringLiteral("activation-token"))),
             "activation-token is not built");
    m_sway.start({QStringLiteral("focus_on_window_activation focus"),
                  QStringLiteral("default_border none"),
                  QStringLiteral("default_floating_border none"),
                  QStringLiteral("for_window [app_id=\"%1\"] floating enable").arg(kEditor),
                  QStringLiteral("no_focus [app_id=\"%1\"]").arg(kEditor)});
    if (QTest::currentTestFailed())
        return;
    m_session.setMoreLoggingRules(QStringLiteral("kx460.instance.info=true"));
    m_session.start({QStringLiteral("activation-token")}, {QStringLiteral("weston-flower")});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!m_sway.view(kEditor).appId.isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 15000);

    m_front.start(front, {});
    QVERIFY(m_front.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!m_sway.view(kFront).appId.isEmpty(), 10000);
}

void TestEndToEndSwayRaise::cleanupTestCase()
{
    m_session.stopAll();
    if (m_front.state() != QProcess::NotRunning) {
        m_front.kill();
        m_front.waitForFinished();
    }
    m_sway.stop();
}

void TestEndToEndSwayRaise::frontWithToken(QString &token)
{
    QVERIFY(
        !m_sway.message({QStringLiteral("[app_id=\"%1\"]").arg(kFront), QStringLiteral("focus")})
             .isNull());
    QTRY_COMPARE(m_sway.focusedAppId(), kFront);
    if (token == QLatin1String("issued")) {
        token = run(binary(QStringLiteral("activation-token")), {}).trimmed();
        QVERIFY2(!token.isEmpty(), "the compositor issued no activation token");
    }
}

void TestEndToEndSwayRaise::secondStartRaisesWithToken_data()
{
    QTest::addColumn<QString>("token"); // "issued": one the compositor hands out
    QTest::addColumn<bool>("raised");
    QTest::newRow("no token") << QString() << false;
    QTest::newRow("token the compositor never issued")
        << QStringLiteral("0123456789abcdef0123456789abcdef") << false;
    QTest::newRow("token from the compositor") << QStringLiteral("issued") << true;
}

void TestEndToEndSwayRaise::secondStartRaisesWithToken()
{
    QFETCH(QString, token);
    QFETCH(bool, raised);
    frontWithToken(token);
    if (QTest::currentTestFailed())
        return;

    const qsizetype contactsBefore =
        m_session.editorErrors().count("contacted by a second instance");
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KX460_VDEV_AUTOSTART"), QStringLiteral("0"));
    if (!token.isEmpty())
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
    second.setProcessEnvironment(env);
    second.start(binary(kEditor), {});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    // The first instance was contacted and has raised itself (or tried to).
    QTRY_VERIFY_WITH_TIMEOUT(
        m_session.editorErrors().count("contacted by a second instance") > contactsBefore, 5000);
    if (raised) {
        QTRY_COMPARE_WITH_TIMEOUT(m_sway.focusedAppId(), kEditor, 5000);
        // The editor logs after its request has left; the focus may come first.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_session.editorErrors().contains("activated the window with the second start's token"),
            5000);
    } else {
        // Nothing to wait for: give the compositor the time a raise would take.
        QTest::qWait(1500);
        QCOMPARE(m_sway.focusedAppId(), kFront);
    }
}

void TestEndToEndSwayRaise::firstStartUsesLaunchToken_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<bool>("raised");
    QTest::newRow("no token") << QString() << false;
    QTest::newRow("token from the compositor") << QStringLiteral("issued") << true;
}

void TestEndToEndSwayRaise::firstStartUsesLaunchToken()
{
    QFETCH(QString, token);
    QFETCH(bool, raised);
    m_session.stopEditor();
    QTRY_VERIFY(m_sway.view(kEditor).appId.isEmpty());
    frontWithToken(token);
    if (QTest::currentTestFailed())
        return;
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    m_session.startEditor();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    QTRY_VERIFY_WITH_TIMEOUT(!m_sway.view(kEditor).appId.isEmpty(), 20000);
    if (raised) {
        QTRY_COMPARE_WITH_TIMEOUT(m_sway.focusedAppId(), kEditor, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_session.editorErrors().contains("activated the window with the launcher's token"),
            5000);
    } else {
        // sway shows the new window without focusing it.
        QTest::qWait(1500);
        QCOMPARE(m_sway.focusedAppId(), kFront);
    }
}

QTEST_GUILESS_MAIN(TestEndToEndSwayRaise)
#include "tst_e2e_sway_raise.moc"

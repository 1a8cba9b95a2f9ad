// End to end on an X display: the running editor's phone page in headless
// Chromium against the real virtual device. The page with the token from the
// editor's token file is driven as a musician would (faders by handle and
// track, swipes, a mute, a change on the device); a page of another origin
// tries the socket from sandboxed frames and from itself; a seventeenth page
// waits for a free place by itself; another user of the computer, made for
// the test when it runs as root, gets nowhere without the token, which it
// cannot read. Screenshots of the page.

#include "EditorSession.h"
#include "EndToEnd.h"
#include "OtherLocalUser.h"

#include "remote/RemoteAccess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QtTest>

#include <unistd.h>

using namespace EndToEnd;

namespace {

quint16 freeTcpPort()
{
    QTcpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
}

// Runs one of the page scripts; its output, with the exit code checked.
QByteArray runScript(const char *script, const QStringList &arguments)
{
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QDir(QStringLiteral(KX_PAGE_SCRIPTS)).filePath(QLatin1String(script))}
                     + arguments);
    if (!driver.waitForStarted(5000) || !driver.waitForFinished(120000))
        return "fail the script did not run to its end\n" + driver.readAll();
    const QByteArray output = driver.readAll();
    qInfo().noquote() << script << "said:\n" << output.trimmed();
    return driver.exitCode() == 0 ? output : "fail exit code\n" + output;
}

} // namespace

class TstEndToEndRemotePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageOfAnotherOriginIsRefused();
    void musicianDrivesThePage();
    void seventeenthPageWaitsForAPlace();
    void anotherUserIsKeptOut();

private:
    void addOtherUser();
    QByteArray runAsOther(const QStringList &arguments);

    QString pageUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1/?token=%2").arg(m_httpPort).arg(m_token);
    }

    EditorSession m_session;
    quint16 m_httpPort = 0;
    QString m_token;
    OtherLocalUser m_other; // made for anotherUserIsKeptOut, removed at the end
};

void TstEndToEndRemotePage::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    for (const char *tool : {"chromium", "chromedriver"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 is needed (scripts/setup-deps.sh installs it)").arg(tool)));
    }
    m_httpPort = freeTcpPort();
    {
        QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        settings.setValue(QStringLiteral("RemoteOscPort"), 0);
        settings.setValue(QStringLiteral("RemoteHttpPort"), m_httpPort);
    }
    // The editor leaves the token where only this user can read it; one left
    // by an editor that was killed is stale.
    QFile tokenFile(RemoteAccess::tokenFilePath());
    tokenFile.remove();
    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(tokenFile.exists(), 10000);
    QVERIFY(tokenFile.open(QIODevice::ReadOnly));
    m_token = QString::fromLatin1(tokenFile.readAll().trimmed());
    QVERIFY(!m_token.isEmpty());
    QCOMPARE(tokenFile.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
}

void TstEndToEndRemotePage::cleanupTestCase()
{
    m_session.stopAll();
    QVERIFY2(m_other.remove(), "the test user is still there");
}

void TstEndToEndRemotePage::addOtherUser()
{
    QString error;
    QVERIFY2(m_other.create(QStringLiteral("kx460w%1").arg(::getpid()), &error), qPrintable(error));
}

QByteArray TstEndToEndRemotePage::runAsOther(const QStringList &arguments)
{
    const OtherLocalUser::Run result = m_other.run(arguments);
    return result.exitCode < 0 ? QByteArray("did not finish") : result.output.trimmed();
}

void TstEndToEndRemotePage::pageOfAnotherOriginIsRefused()
{
    const QString fader = vdevctl({"get", "16", "0"});
    const QString master = vdevctl({"get", "48", "0"});
    const QByteArray output = runScript("foreign_frame.py", {pageUrl()});
    QVERIFY2(output.contains("ok refused"), output.constData());
    QCOMPARE(vdevctl({"get", "16", "0"}), fader);
    QCOMPARE(vdevctl({"get", "48", "0"}), master);
}

void TstEndToEndRemotePage::musicianDrivesThePage()
{
    const QString shot = screenshotPath(QStringLiteral("remote-phone-page.png"));
    const QByteArray output =
        runScript("drive_page.py", {pageUrl(), binary(QStringLiteral("kx460-vdevctl")), shot});
    QVERIFY2(output.contains("ok follows 0.00"), output.constData());
    // What the page did is on the device.
    QCOMPARE(vdevctl({"get", "12", "1"}), QStringLiteral("0"));
    QVERIFY(!QImage(shot).isNull());
}

void TstEndToEndRemotePage::seventeenthPageWaitsForAPlace()
{
    const QString shot = screenshotPath(QStringLiteral("remote-phone-page-full.png"));
    const QByteArray output = runScript("full_house.py", {pageUrl(), shot});
    QVERIFY2(output.contains("ok live again"), output.constData());
    QVERIFY(!QImage(shot).isNull());
}

void TstEndToEndRemotePage::anotherUserIsKeptOut()
{
    if (::geteuid() != 0)
        QSKIP("needs root to create a second user");
    addOtherUser();
    if (QTest::currentTestFailed())
        return;
    QFile probeFile(QDir(QStringLiteral(KX_PAGE_SCRIPTS)).filePath("socket_probe.py"));
    QVERIFY(probeFile.open(QIODevice::ReadOnly));
    const QString probe = QString::fromUtf8(probeFile.readAll());
    const QString authority = QStringLiteral("127.0.0.1:%1").arg(m_httpPort);

    // This user's program with the token gets in: the probe works.
    QProcess mine;
    mine.start(QStringLiteral("/usr/bin/python3"), {"-c", probe, authority, m_token});
    QVERIFY(mine.waitForFinished(15000));
    QCOMPARE(mine.readAll().trimmed(), QByteArray("state"));
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("0"), 5000);
    QVERIFY(!vdevctl({"set", "16", "0", "77"}).isNull());

    // The other user cannot read the token and gets nowhere without it.
    QVERIFY(!runAsOther({QStringLiteral("cat"), RemoteAccess::tokenFilePath()})
                 .contains(m_token.toLatin1()));
    QCOMPARE(
        runAsOther({QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), probe, authority}),
        QByteArray("refused pairing token required"));
    QCOMPARE(runAsOther({QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), probe, authority,
                         QStringLiteral("AAAA-AAAA-AAAA-AAAA-AAAA")}),
             QByteArray("refused wrong pairing token"));
    QTest::qWait(500);
    QCOMPARE(vdevctl({"get", "16", "0"}), QStringLiteral("77"));
}

QTEST_MAIN(TstEndToEndRemotePage)
#include "tst_e2e_remotepage.moc"

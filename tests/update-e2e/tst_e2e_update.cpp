// End to end on an X display: the about page shows the three firmware rows
// the virtual KX460 reports; a whole online update runs against an HTTP
// server on 127.0.0.1 (the update dialog, the download, the unpacking, the
// confirmation and the signed firmware updater started with "-r"); a device
// that stops answering leaves "cannot get version." in every row; and an
// application installer, once started, ends the editor as its close key
// does, with the settings saved.

#include "EditorSession.h"
#include "EndToEnd.h"
#include "LoopbackServers.h"
#include "TestPrograms.h"
#include "TestSigner.h"
#include "ZipBuilder.h"
#include "app/AppFolders.h"
#include "app/MySettings.h"
#include "app/PreferenceKeys.h"
#include "model/DeviceModel.h"
#include "update/UpdateSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace EndToEnd;

namespace {

const QPoint kToolOrigin(2, 2);
const QPoint kViewOrigin(2, 29);
const QPoint kAboutButton(474 + 10, 6 + 8);
const QPoint kMixerButton(369 + 10, 6 + 8);
const QPoint kUpdateButton(35 + 72, 195 + 10);

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
}

// A dialog's rectangle with room for its title bar and frame.
QRect framed(const QRect &client)
{
    return client.adjusted(-8, -40, 8, 8);
}

} // namespace

class TestEndToEndUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void aboutShowsTheDevicesFirmwareRows();
    void wholeUpdateRun();
    void silentDeviceLeavesCannotGetVersion();
    void installerEndsTheEditorWithItsSettingsSaved();

private:
    // The last "kx460-about ..." line of the editor, without its prefix.
    QString lastAbout();
    QString expectedRows() const;
    void clickTool(QPoint point) { clickAt(m_window.topLeft() + kToolOrigin + point); }
    // The newest window of `title` that is not the main window, or empty.
    QString dialogTitled(const QString &title);
    void pressReturnIn(const QString &windowId);
    // Opens the about page and waits until it shows the firmware rows; fails
    // the test when it does not.
    bool openAboutPage();

    EditorSession m_session;
    QRect m_window;
    QTemporaryDir m_root;
    QTemporaryDir m_downloads;
    PythonServer m_http;
    TestSigner m_signer;
    QString m_log;
};

void TestEndToEndUpdate::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");

    // The server: the update document with one newer main firmware, and its
    // archive holding a signed updater that records its arguments.
    m_log = m_root.filePath("updater.log");
    const QByteArray updater =
        QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit 1\n").arg(m_log).toUtf8();
    QVERIFY2(m_http.startHttp(m_root.path()), m_http.log().constData());
    writeFile(
        m_root.filePath("shared/xml/KX460.xml"),
        QStringLiteral(
            "<update><os type=\"linux64\"><updater type=\"firmware\" key=\"Main\" ver=\"01140000\">"
            "<file>%1</file><releaseNotes>%2</releaseNotes></updater></os></update>")
            .arg(m_http.url("/fw/KX460_Main_V120.zip"), m_http.url("/fw/notes.pdf"))
            .toUtf8());
    QVERIFY(QDir().mkpath(m_root.filePath("fw")));
    QVERIFY(ZipBuilder()
                .add("KX460_Main_V120/updater.exe", updater)
                .add("KX460_Main_V120/updater.exe.sig", m_signer.sign(updater))
                .add("KX460_Main_V120/readme.txt", "Close other applications.")
                .write(m_root.filePath("fw/KX460_Main_V120.zip")));

    // The editor's preferences, in the sandbox the editor shares.
    MySettings settings;
    settings.setValue(UpdateSettings::kServerKey, m_http.url());
    settings.setValue(UpdateSettings::kSigningKeysKey, QStringList{m_signer.publicKeyBase64()});
    settings.setValue(PreferenceKeys::kDownload, m_downloads.path());
    // An installer is started as it is, whoever runs the test.
    settings.setValue(UpdateSettings::kElevationKey, QStringLiteral("/usr/bin/env"));
    settings.sync();

    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!(m_window = mainWindow().rect).isEmpty(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 10000);
}

void TestEndToEndUpdate::cleanup()
{
    // No key of this test stays down on the display, whatever failed.
    xdotool({"keyup", "Return"});
}

void TestEndToEndUpdate::cleanupTestCase()
{
    if (m_session.device().state() == QProcess::Running)
        ::kill(pid_t(m_session.device().processId()), SIGCONT);
    m_session.stopAll();
}

QString TestEndToEndUpdate::lastAbout()
{
    const QByteArray errors = m_session.editorErrors();
    const qsizetype at = errors.lastIndexOf("kx460-about ");
    if (at < 0)
        return {};
    const qsizetype end = errors.indexOf('\n', at);
    return QString::fromUtf8(errors.mid(at + 12, end < 0 ? -1 : end - at - 12));
}

QString TestEndToEndUpdate::expectedRows() const
{
    const auto versions = kxvdev::DeviceModel().firmwareVersions();
    return QStringLiteral("Boot=%1|Main=%2|Sub=%3")
        .arg(QString::fromStdString(versions[0]), QString::fromStdString(versions[1]),
             QString::fromStdString(versions[2]));
}

QString TestEndToEndUpdate::dialogTitled(const QString &title)
{
    const QString ids =
        run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + title + "$"});
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        if (id.trimmed() != mainWindow().id)
            return id.trimmed();
    }
    return {};
}

void TestEndToEndUpdate::pressReturnIn(const QString &windowId)
{
    // Pressed and released through the display's own keyboard (not events
    // sent to one window): the release reaches the display even when the
    // window goes away on the press, so Return never stays down repeating.
    xdotool({"windowactivate", "--sync", windowId});
    xdotool({"keydown", "--clearmodifiers", "Return"});
    xdotool({"keyup", "Return"});
}

bool TestEndToEndUpdate::openAboutPage()
{
    // Freshly opened (from the mixer page), so the rows are those of this
    // opening; the window may have moved meanwhile.
    m_window = mainWindow().rect;
    clickTool(kMixerButton);
    QTest::qWait(300);
    const qsizetype before = m_session.editorErrors().size();
    clickTool(kAboutButton);
    const QByteArray shown = ("kx460-about " + expectedRows() + "|button=1|mask=0\n").toUtf8();
    return QTest::qWaitFor([&] { return m_session.editorErrors().indexOf(shown, before) >= 0; },
                           10000);
}

void TestEndToEndUpdate::aboutShowsTheDevicesFirmwareRows()
{
    QVERIFY2(openAboutPage(), qPrintable("about page: " + lastAbout()));
    QTest::qWait(300);
    QVERIFY(!grabScreen(screenshotPath("about-view.png"), m_window).isNull());
}

void TestEndToEndUpdate::wholeUpdateRun()
{
    QVERIFY2(openAboutPage(), qPrintable("about page: " + lastAbout()));
    clickAt(m_window.topLeft() + kViewOrigin + kUpdateButton);
    QTRY_VERIFY_WITH_TIMEOUT(lastAbout().endsWith("mask=1"), 5000);

    // The update dialog lists the newer main firmware.
    QString dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = dialogTitled("Confirm Update")).isEmpty(), 20000);
    QTest::qWait(500);
    // With the window manager's frame around it.
    QVERIFY(!grabScreen(screenshotPath("update-dialog.png"), framed(geometryOf(dialog))).isNull());
    // Start is the default button.
    pressReturnIn(dialog);

    // Downloaded and unpacked, the updater's signature is checked after the
    // user agrees to the firmware update.
    QTRY_VERIFY_WITH_TIMEOUT(m_session.editorErrors().contains("kx460-update confirm"), 30000);
    QString confirmation;
    QTRY_VERIFY_WITH_TIMEOUT(!(confirmation = dialogTitled("ctrlDesk KX460")).isEmpty(), 10000);
    QTest::qWait(500);
    // The box was given the firmware warning, and on the screen it is a box
    // of the size such a text takes, with text drawn in it.
    QVERIFY(m_session.editorErrors().contains(
        "kx460-update confirm-text The system starts the KX460 firmware update."));
    const QRect box = geometryOf(confirmation);
    QVERIFY2(box.width() >= 300 && box.height() >= 100,
             qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    const QImage screen = grabScreen(screenshotPath("firmware-confirmation.png"), framed(box));
    QVERIFY(!screen.isNull());
    const QImage shown = screen.copy(box).convertToFormat(QImage::Format_RGB32);
    // Text: many pixels well apart from the box's background (its corner).
    const int background = qGray(shown.pixel(4, 4));
    int inked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inked += qAbs(qGray(shown.pixel(x, y)) - background) > 60 ? 1 : 0;
    QVERIFY2(inked > 1500, qPrintable(QString::number(inked)));
    pressReturnIn(confirmation);

    QTRY_VERIFY_WITH_TIMEOUT(lastAbout().endsWith("mask=0"), 20000);
    QCOMPARE(readAll(m_log), QByteArray("-r\n"));
    QVERIFY(QFileInfo::exists(m_downloads.filePath("KX460_Main_V120.zip")));
    QVERIFY(QFileInfo::exists(m_downloads.filePath("KX460_Main_V120/KX460_Main_V120/updater.exe")));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 5000);
}

void TestEndToEndUpdate::silentDeviceLeavesCannotGetVersion()
{
    // Away from the about page, the daemon stops answering, then the page is
    // opened again and asks for the versions.
    clickTool(kMixerButton);
    QTest::qWait(500);
    const pid_t daemon = pid_t(m_session.device().processId());
    QVERIFY(daemon > 0);
    QCOMPARE(::kill(daemon, SIGSTOP), 0);
    QElapsedTimer timer;
    timer.start();
    clickTool(kAboutButton);
    const QString cannot =
        QStringLiteral("Boot=cannot get version.|Main=cannot get version.|Sub=cannot get version.");
    // The time-out ends the wait after 5 s, whether or not the driver has
    // told the editor meanwhile that the device is gone.
    QTRY_VERIFY_WITH_TIMEOUT(lastAbout().startsWith(cannot), 15000);
    QVERIFY2(timer.elapsed() >= 4500, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(lastAbout().contains("button=0"));
    QTest::qWait(300);
    grabScreen(screenshotPath("about-cannot-get-version.png"), m_window);
    QCOMPARE(::kill(daemon, SIGCONT), 0);
}

void TestEndToEndUpdate::installerEndsTheEditorWithItsSettingsSaved()
{
    // Now the server offers the application bundle, whose signed installer
    // records that it ran.
    const QString installed = m_root.filePath("installer.log");
    const QByteArray installer =
        QStringLiteral("#!/bin/sh\necho installed >> '%1'\n").arg(installed).toUtf8();
    writeFile(
        m_root.filePath("shared/xml/KX460.xml"),
        QStringLiteral("<update><os type=\"linux64\"><updater type=\"software\" key=\"Tools\" "
                       "ver=\"01090000\" ver1=\"01090000\" ver2=\"01090000\" name=\"Tools\">"
                       "<file>%1</file></updater></os></update>")
            .arg(m_http.url("/apps/KX460_Tools.zip"))
            .toUtf8());
    QVERIFY(QDir().mkpath(m_root.filePath("apps")));
    QVERIFY(ZipBuilder()
                .add("KX460_Tools/setup.exe", installer)
                .add("KX460_Tools/setup.exe.sig", m_signer.sign(installer))
                .write(m_root.filePath("apps/KX460_Tools.zip")));
    // The settings file is written again when the editor ends.
    const QString settings =
        QDir(NS_KXUtilities::appDataFolder()).filePath(QStringLiteral("kx460_setting.xml"));
    QFile::remove(settings);

    QVERIFY2(openAboutPage(), qPrintable("about page: " + lastAbout()));
    clickAt(m_window.topLeft() + kViewOrigin + kUpdateButton);
    QString dialog;
    QTRY_VERIFY_WITH_TIMEOUT(!(dialog = dialogTitled("Confirm Update")).isEmpty(), 20000);
    QTest::qWait(500);
    pressReturnIn(dialog);

    QTRY_VERIFY_WITH_TIMEOUT(m_session.editorErrors().contains(
                                 "kx460-update confirm-text This application will terminate "
                                 "after the Tools installer launches."),
                             30000);
    QString confirmation;
    QTRY_VERIFY_WITH_TIMEOUT(!(confirmation = dialogTitled("ctrlDesk KX460")).isEmpty(), 10000);
    QTest::qWait(500);
    pressReturnIn(confirmation);

    QProcess &editor = m_session.editor();
    QTRY_COMPARE_WITH_TIMEOUT(editor.state(), QProcess::NotRunning, 20000);
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QVERIFY(QFileInfo::exists(settings));
    QTRY_COMPARE_WITH_TIMEOUT(readAll(installed), QByteArray("installed\n"), 10000);
}

QTEST_MAIN(TestEndToEndUpdate)
#include "tst_e2e_update.moc"

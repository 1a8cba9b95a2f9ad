// The editor on a Wayland desktop: started with QT_QPA_PLATFORM=wayland under a headless
// weston (no X display at all), it paints its first frame as a Wayland client and follows
// the virtual device as it is unplugged and plugged in again.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace EndToEnd;

namespace {

const QString kSocketName = QStringLiteral("kx460-test-wayland");

} // namespace

class TestEndToEndWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstFramePaintedAndDeviceFollowed();

private:
    QProcess m_weston;
    EditorSession m_session;
};

void TestEndToEndWayland::initTestCase()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QVERIFY2(!runtime.isEmpty(), "needs a private XDG_RUNTIME_DIR (run through ctest)");
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    QVERIFY2(!weston.isEmpty(), "weston is not installed (scripts/setup-deps.sh)");

    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.setStandardOutputFile(QDir(runtime).filePath(QStringLiteral("weston.log")));
    m_weston.start(weston,
                   {QStringLiteral("--backend=headless-backend.so"),
                    QStringLiteral("--socket=") + kSocketName, QStringLiteral("--width=1280"),
                    QStringLiteral("--height=1024"), QStringLiteral("--idle-time=0")});
    QVERIFY(m_weston.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(runtime).filePath(kSocketName)), 10000);

    // The editor sees a Wayland desktop and nothing else: no X display to fall back on.
    qunsetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", kSocketName.toUtf8());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("KX460_STARTUP_TRACE", "1");
    m_session.start({}, {QStringLiteral("weston")});
}

void TestEndToEndWayland::cleanupTestCase()
{
    m_session.stopAll();
    if (m_weston.state() != QProcess::NotRunning) {
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000))
            m_weston.kill();
        m_weston.waitForFinished();
    }
}

void TestEndToEndWayland::firstFramePaintedAndDeviceFollowed()
{
    // The trace reports the first frame once the window system has it: with the
    // platform forced to wayland and no X display, only weston can have taken it.
    QTRY_VERIFY2_WITH_TIMEOUT(m_session.editorErrors().contains("kx460-startup first-frame"),
                              m_session.editorErrors().constData(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session.editorErrors().contains("kx460-startup first-notification"),
                             10000);

    QVERIFY(!vdevctl({QStringLiteral("unplug")}).isNull());
    QTRY_VERIFY_WITH_TIMEOUT(m_session.lastState() != QLatin1String("mask=none blind=0"), 10000);
    QVERIFY(!vdevctl({QStringLiteral("plug")}).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(m_session.lastState(), QStringLiteral("mask=none blind=0"), 15000);
    QVERIFY2(!m_session.editorErrors().contains("xcb"), m_session.editorErrors().constData());
}

QTEST_GUILESS_MAIN(TestEndToEndWayland)
#include "tst_e2e_wayland.moc"

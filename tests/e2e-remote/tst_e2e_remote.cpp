// End to end on an X display: the running editor's remote control against the
// real virtual device. liblo's oscsend sets a fader and oscdump hears the echo
// of a change made on the device; the setup view opens the remote-control
// page, of which a screenshot is taken. The phone page has tst_e2e_remotepage.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

#include <unistd.h>

using namespace EndToEnd;

namespace {

// Binding to port 0 lets the system pick a free port, and the probe closes on return so that
// another program can take it. UDP and TCP ports are numbered separately, so the probe has to be
// of the kind asked for.
quint16 freePort(bool udp)
{
    if (udp) {
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    }
    QTcpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
}

// Offsets are added to the window's top left corner: (2, 29) plus (630, 24) clicks at (632, 53)
// inside the window.
const QPoint kViewOrigin(2, 29);
const QPoint kRemoteControlButton(560 + 70, 14 + 10);

} // namespace

// Both tests run against the one editor started in initTestCase, whose ports and window they read
// from the members.
class TstEndToEndRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oscsendAndOscdump();
    void setupViewOpensTheRemotePage();

private:
    EditorSession m_session;
    ScreenWindow m_window;
    quint16 m_oscPort = 0;
    quint16 m_httpPort = 0;
};

void TstEndToEndRemote::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    for (const char *tool : {"oscsend", "oscdump"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("%1 is needed (scripts/setup-deps.sh installs it)").arg(tool)));
    }
    m_oscPort = freePort(true);
    m_httpPort = freePort(false);
    {
        // The block ends before the editor starts because the QSettings destructor writes the
        // values out, and another process can read them only then.
        QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        settings.setValue(QStringLiteral("RemoteOscPort"), m_oscPort);
        settings.setValue(QStringLiteral("RemoteHttpPort"), m_httpPort);
    }
    m_session.start();
    // A failed check inside start() returns from that function only, so the failure has to be
    // asked for here.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!titledWindows().isEmpty(), 15000);
    m_window = titledWindows().first();
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    // The service listens once the window is up.
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            // The macro evaluates the lambda anew at each try, so each attempt has a fresh socket
            // and up to 200 ms to connect.
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_httpPort);
            return probe.waitForConnected(200);
        }(),
        10000);
}

void TstEndToEndRemote::cleanupTestCase()
{
    m_session.stopAll();
}

void TstEndToEndRemote::oscsendAndOscdump()
{
    QProcess dump;
    const quint16 dumpPort = freePort(true);
    // With -L oscdump flushes each line; into a pipe its output would otherwise stay in a buffer.
    dump.start(QStringLiteral("oscdump"), {QStringLiteral("-L"), QString::number(dumpPort)});
    QVERIFY(dump.waitForStarted(5000));
    QByteArray heard;
    // Output gathers in heard and is never cleared, so a text split over two reads is still found,
    // and so is one that came earlier.
    auto hears = [&](const QByteArray &text) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 8000) {
            heard += dump.readAllStandardOutput();
            if (heard.contains(text))
                return true;
            QTest::qWait(50);
        }
        qWarning() << "oscdump heard:" << heard;
        return false;
    };
    const QString osc = QString::number(m_oscPort);
    // Every UDP message carries the token: this user's programs read it
    // from the token file in the private runtime folder.
    QFile tokenFile(qEnvironmentVariable("XDG_RUNTIME_DIR")
                    + QStringLiteral("/kx460-remote-token.%1").arg(::geteuid()));
    QVERIFY2(tokenFile.open(QIODevice::ReadOnly), qPrintable(tokenFile.fileName()));
    const QString token = QString::fromLatin1(tokenFile.readAll()).trimmed();
    // Subscribe until oscdump is listening and hears the answer.
    QElapsedTimer clock;
    clock.start();
    // A started process may not have bound its port yet, and UDP loses what is sent too early, so
    // the request is repeated for up to 8 seconds.
    while (!heard.contains("/subscribed") && clock.elapsed() < 8000) {
        QProcess::execute(QStringLiteral("oscsend"),
                          {"127.0.0.1", osc, "/subscribe", "is", QString::number(dumpPort), token});
        QTest::qWait(200);
        heard += dump.readAllStandardOutput();
    }
    QVERIFY2(heard.contains("/subscribed"), heard.constData());

    QCOMPARE(QProcess::execute(QStringLiteral("oscsend"),
                               {"127.0.0.1", osc, "/mix/1/input/ANLG1/fader", "is", "90", token}),
             0);
    // An exit code of 0 from oscsend does not prove that a UDP message arrived; the value read
    // from the device does.
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("90"), 5000);

    // A change on the device reaches the subscriber.
    QVERIFY(!vdevctl({"set", "16", "0", "50"}).isNull());
    QVERIFY(hears("/mix/1/input/ANLG1/fader fis"));
    // In oscdump's line the integer 50 is followed by the opening quote of the string argument, as
    // the types "fis" tell.
    QVERIFY(hears(" 50 \""));
    dump.kill();
    dump.waitForFinished(2000);
}

void TstEndToEndRemote::setupViewOpensTheRemotePage()
{
    xdotool({"windowactivate", "--sync", m_window.id});
    xdotool({"key", "alt+s"});
    QTest::qWait(500);
    const QRect window = geometryOf(m_window.id);
    clickAt(window.topLeft() + kViewOrigin + kRemoteControlButton);
    std::optional<ScreenWindow> page;
    // The assignment inside the condition keeps the window found by the last try, for its
    // rectangle below.
    QTRY_VERIFY_WITH_TIMEOUT(
        (page = windowSized(m_session.editor().processId(), QSize(440, 360))).has_value(), 5000);
    QTest::qWait(300);
    const QImage screen =
        grabScreen(screenshotPath(QStringLiteral("remote-control-page.png")), page->rect);
    QVERIFY(!screen.isNull());
    // The united rectangle takes in the page even where it reaches beyond the main window.
    grabScreen(screenshotPath(QStringLiteral("setup-with-remote-page.png")),
               window.united(page->rect));
}

QTEST_MAIN(TstEndToEndRemote)
#include "tst_e2e_remote.moc"

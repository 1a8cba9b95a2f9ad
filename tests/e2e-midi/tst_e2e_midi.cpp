// End to end on an X display: a Mackie Control surface (kx460-test-surface, a
// JACK MIDI client) plays against the real editor and the real virtual device,
// on a JACK server with its dummy back end that the test starts. A fader move
// writes the device; a change made on the device moves the surface's fader;
// a bank switch moves the strips by eight. The MIDI page is photographed.

#include "EditorSession.h"
#include "EndToEnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

using namespace EndToEnd;

namespace {

QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(KX_SCREENSHOT_DIR));
    return QDir(QStringLiteral(KX_SCREENSHOT_DIR)).filePath(name);
}

const QPoint kViewOrigin(2, 29);
const QPoint kMidiButton(410 + 70, 14 + 10);

// The pitch bend that puts fader `strip` at device level `value` (0..127).
QByteArray faderLine(int strip, int value)
{
    const int value14 = (value * 16383 * 2 + 127) / (2 * 127);
    return QStringLiteral("recv e%1 %2 %3")
        .arg(strip)
        .arg(value14 & 0x7F, 2, 16, QLatin1Char('0'))
        .arg(value14 >> 7, 2, 16, QLatin1Char('0'))
        .toLatin1();
}

// The scribble strip's upper row for `strip`, as the surface prints it.
QByteArray scribbleLine(int strip, const QByteArray &name)
{
    QByteArray line =
        "recv f0 00 00 66 14 12 " + QByteArray::number(strip * 7, 16).rightJustified(2, '0');
    QByteArray padded = name.leftJustified(7, ' ');
    for (char c : padded)
        line += ' ' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return line + " f7";
}

} // namespace

class TstEndToEndMidi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void faderMoveWritesTheDevice();
    void deviceChangeMovesTheSurface();
    void bankSwitchMovesTheStripsByEight();
    void setupViewOpensTheMidiPage();

private:
    void play(const QByteArray &hexBytes);
    bool hears(const QByteArray &line, int timeoutMs = 8000);

    QProcess m_jack;
    QProcess m_surface;
    QByteArray m_heard;
    EditorSession m_session;
    ScreenWindow m_window;
};

void TstEndToEndMidi::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run through ctest)");
    if (QStandardPaths::findExecutable(QStringLiteral("jackd")).isEmpty())
        QFAIL("jackd is needed (scripts/setup-deps.sh installs jackd2)");
    // A server of this test's own, so tests and a user's server never meet.
    const QByteArray server = "kx460-test-" + QByteArray::number(::getpid());
    qputenv("JACK_DEFAULT_SERVER", server);
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    m_jack.setProcessChannelMode(QProcess::MergedChannels);
    m_jack.start(QStringLiteral("jackd"),
                 {QStringLiteral("--no-realtime"), QStringLiteral("-d"), QStringLiteral("dummy"),
                  QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                  QStringLiteral("256")});
    QVERIFY(m_jack.waitForStarted(5000));

    // The surface connects once the server answers.
    QElapsedTimer clock;
    clock.start();
    bool ready = false;
    while (!ready && clock.elapsed() < 10000) {
        m_surface.start(binary(QStringLiteral("kx460-test-surface")), {});
        QVERIFY(m_surface.waitForStarted(5000));
        while (m_surface.state() == QProcess::Running && !ready) {
            m_surface.waitForReadyRead(200);
            m_heard += m_surface.readAllStandardOutput();
            ready = m_heard.contains("ready");
        }
        if (!ready) {
            m_surface.waitForFinished(1000);
            QTest::qWait(200);
        }
    }
    QVERIFY2(ready, m_jack.readAll().constData());

    {
        QSettings settings(QStringLiteral("Varnak"), QStringLiteral("ctrlDesk KX460"));
        settings.setValue(QStringLiteral("MidiEnabled"), true);
        settings.setValue(QStringLiteral("MidiSystem"), QStringLiteral("jack"));
        settings.setValue(QStringLiteral("MidiProtocol"), QStringLiteral("mackie"));
        settings.setValue(QStringLiteral("MidiInput"), QStringLiteral("surface:out"));
        settings.setValue(QStringLiteral("MidiOutput"), QStringLiteral("surface:in"));
    }
    m_session.setMoreLoggingRules(QStringLiteral("kx460.midi.info=true"));
    m_session.start();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!titledWindows().isEmpty(), 15000);
    m_window = titledWindows().first();
    QTRY_VERIFY_WITH_TIMEOUT(m_session.ready(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_session.editorErrors().contains("kx460-midi midi=on open=1"), 10000);
    // On opening, the editor sends the surface the whole mixer.
    QVERIFY(hears(scribbleLine(0, "ANLG 1")));
}

void TstEndToEndMidi::cleanupTestCase()
{
    m_session.stopAll();
    m_surface.closeWriteChannel();
    if (!m_surface.waitForFinished(3000))
        m_surface.kill();
    m_jack.terminate();
    if (!m_jack.waitForFinished(5000))
        m_jack.kill();
}

void TstEndToEndMidi::play(const QByteArray &hexBytes)
{
    m_surface.write("send " + hexBytes + "\n");
    m_surface.waitForBytesWritten(1000);
}

bool TstEndToEndMidi::hears(const QByteArray &line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        m_heard += m_surface.readAllStandardOutput();
        if (m_heard.contains(line + '\n')) {
            // What was heard up to the line is used up.
            m_heard.remove(0, m_heard.indexOf(line + '\n') + line.size() + 1);
            return true;
        }
        QTest::qWait(20);
    }
    qWarning() << "the surface did not hear" << line
               << "; it heard the last:" << m_heard.right(600);
    return false;
}

void TstEndToEndMidi::faderMoveWritesTheDevice()
{
    play("90 68 7f"); // touch fader 1
    play("e0 00 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("0"), 5000);
    play("e0 7f 7f");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "0"}), QStringLiteral("127"), 5000);
    play("90 68 00"); // let go: the motor goes to the confirmed level
    QVERIFY(hears(faderLine(0, 127)));
    // The master fader rides mix 1's master.
    play("e8 00 40");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "48", "0"}), QStringLiteral("64"), 5000);
    // MUTE 2 switches ANLG 2 off in mix 1, and its light follows the device.
    play("90 11 7f");
    play("90 11 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "11", "1"}), QStringLiteral("0"), 5000);
    QVERIFY(hears("recv 90 11 7f"));
}

void TstEndToEndMidi::deviceChangeMovesTheSurface()
{
    QVERIFY(!vdevctl({"set", "16", "0", "50"}).isNull());
    QVERIFY(hears(faderLine(0, 50)));
    QVERIFY(!vdevctl({"set", "11", "1", "1"}).isNull());
    QVERIFY(hears("recv 90 11 00"));
}

void TstEndToEndMidi::bankSwitchMovesTheStripsByEight()
{
    play("90 2f 7f"); // bank right
    play("90 2f 00");
    QVERIFY(hears(scribbleLine(0, "ADAT A1")));
    play("e0 00 00");
    QTRY_COMPARE_WITH_TIMEOUT(vdevctl({"get", "16", "8"}), QStringLiteral("0"), 5000);
    QCOMPARE(vdevctl({"get", "16", "0"}), QStringLiteral("50")); // ANLG 1 left alone
    QVERIFY(!vdevctl({"set", "16", "9", "90"}).isNull());
    QVERIFY(hears(faderLine(1, 90))); // ADAT A2 on strip 2
    play("90 2e 7f");                 // and back
    play("90 2e 00");
    QVERIFY(hears(faderLine(0, 50))); // a strip is sent fader first, scribble strip last
    QVERIFY(hears(scribbleLine(0, "ANLG 1")));
}

void TstEndToEndMidi::setupViewOpensTheMidiPage()
{
    xdotool({"windowactivate", "--sync", m_window.id});
    xdotool({"key", "alt+s"});
    QTest::qWait(500);
    const QRect window = geometryOf(m_window.id);
    grabScreen(screenshotPath(QStringLiteral("setup-with-midi-key.png")), window);
    clickAt(window.topLeft() + kViewOrigin + kMidiButton);
    std::optional<ScreenWindow> page;
    QTRY_VERIFY_WITH_TIMEOUT(
        (page = windowSized(m_session.editor().processId(), QSize(460, 430))).has_value(), 5000);
    QTest::qWait(500); // the ports are listed on the port thread
    const QImage screen = grabScreen(screenshotPath(QStringLiteral("midi-page.png")), page->rect);
    QVERIFY(!screen.isNull());
}

QTEST_MAIN(TstEndToEndMidi)
#include "tst_e2e_midi.moc"
